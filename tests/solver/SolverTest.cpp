/*
 * Holds the searches to one another and to known answers. SolveLevel takes raw lists and can
 * answer Invalid; SolveBoard takes a Board, and its options choose between a default search, one
 * that proves the shortest length and one that accepts a win of any length. SolveBreadthFirst is
 * the plain reference. Winning move lists are replayed with CheckSolution, so a search needs more
 * than the right status to pass.
 */
#include "solver/Solver.h"

#include <gtest/gtest.h>

#include "MakeBoard.h"
#include "solver/Deal.h"

using namespace game::solver;

TEST(Solver, FindsKnownShortestLists) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> bottles;
        int empty;
        int length;
    };
    // Row four: 2 goes to the empty bottle, 1 onto the other three, then 2 home, 3 moves. Row
    // five: the three 1s go to the empty bottle, the three 2s onto the bare 2, and the last 1 onto
    // its colour, 3 + 3 + 1 = 7, one more than LowerBound gives for these two bottles.
    const Case cases[] = {
        {"already solved", {{1, 1, 1, 1}}, 1, 0},
        {"one ball home", {{1}, {1, 1, 1}}, 0, 1},
        {"two colours, two moves", {{1, 2}, {1, 1, 1}, {2, 2, 2}}, 0, 2},
        {"swap through the empty bottle", {{1, 1, 1, 2}, {2, 2, 2, 1}}, 1, 3},
        {"a buried ball costs a detour", {{2, 1, 1, 1}, {1, 2, 2, 2}}, 1, 7},
    };
    for (const Case& c : cases) {
        SolveOptions opt;
        opt.proveShortest = true;
        SolveResult r = SolveLevel(c.bottles, c.empty, opt);
        // A board that is already won counts as solved with no moves, so status and length are
        // checked separately.
        ASSERT_TRUE(r.Solved()) << c.what;
        EXPECT_EQ(r.Length(), c.length) << c.what;
        EXPECT_TRUE(r.shortest) << c.what;
        EXPECT_TRUE(CheckSolution(MakeBoard(c.bottles, c.empty), r.moves)) << c.what;
    }
}

TEST(Solver, ReportsBoardsWithoutWin) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> bottles;
        int empty;
    };
    // Both rows hold four balls of each colour. In the first both bottles are full; in the second
    // a 3 can pass between the first and last bottle and a 2 from the third to the second, but no
    // order of moves wins.
    const Case cases[] = {
        {"no legal move at all", {{1, 2, 1, 2}, {2, 1, 2, 1}}, 0},
        {"moves exist but lead nowhere", {{1, 1, 3}, {1, 3, 2}, {1, 2, 3, 2}, {2, 3}}, 0},
    };
    for (const Case& c : cases) {
        Board b = MakeBoard(c.bottles, c.empty);
        // Unsolvable is a claim about everything the board can reach, so each mode has to rule out
        // a win and may not answer LimitReached instead.
        SolveResult fast = SolveBoard(b);
        EXPECT_EQ(fast.status, SolveStatus::Unsolvable) << c.what;
        EXPECT_TRUE(fast.moves.empty()) << c.what;
        SolveOptions exact;
        exact.proveShortest = true;
        EXPECT_EQ(SolveBoard(b, exact).status, SolveStatus::Unsolvable) << c.what;
        EXPECT_EQ(SolveBreadthFirst(b).status, SolveStatus::Unsolvable) << c.what;
        SolveOptions any;
        any.anyLength = true;
        EXPECT_EQ(SolveBoard(b, any).status, SolveStatus::Unsolvable) << c.what;
    }
}

TEST(Solver, RefusesLayoutsOutsideTheRules) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> bottles;
        int empty;
    };
    // The colour counts are a rule of SolveLevel, since a Board accepts other counts. The last two
    // rows break limits of the Board itself: 1 listed plus 18 empty make 19 bottles.
    const Case cases[] = {
        {"a colour three times", {{1, 1, 1}, {2, 2, 2, 2}}, 1},
        {"a colour five times", {{1, 1, 1, 1}, {1}}, 1},
        {"five balls in a bottle", {{1, 1, 1, 1, 1}}, 1},
        {"more bottles than the board has", {{1, 1, 1, 1}}, 18},
    };
    for (const Case& c : cases) {
        SolveResult r = SolveLevel(c.bottles, c.empty);
        EXPECT_EQ(r.status, SolveStatus::Invalid) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
}

TEST(Solver, StopsAtTheNodeBudget) {
    Rng rng(5);
    DealRecipe recipe;
    recipe.colors = 10;
    Board b = MakeBoard(Shuffle(recipe, rng), 2);
    SolveOptions opt;
    opt.maxNodes = 50;
    SolveResult r = SolveBoard(b, opt);
    // Running out of nodes leaves the question open, so the status must differ from Unsolvable and
    // no shortest length may be claimed.
    EXPECT_EQ(r.status, SolveStatus::LimitReached);
    EXPECT_FALSE(r.shortest);
}

// The pruned best-first search against the plain breadth-first one on small
// random boards, solvable and not, with balls spread over varying bottles.
TEST(Solver, AgreesWithBreadthFirstOnSmallBoards) {
    struct Shape {
        int colors, filled, empty;
    };
    const Shape shapes[] = {{2, 2, 1}, {2, 3, 1}, {3, 3, 1}, {3, 3, 2}, {3, 4, 1},
                            {4, 4, 1}, {4, 4, 2}, {4, 5, 0}, {4, 6, 0}, {5, 5, 2}};
    int solvable = 0, unsolvable = 0;
    for (const Shape& s : shapes) {
        // Each shape gets its own stream, {3, 4, 1} being number 341, so adding or dropping a
        // shape leaves the deals of the others as they are.
        Rng rng(MixSeed(99, s.colors * 100 + s.filled * 10 + s.empty));
        DealRecipe recipe;
        recipe.colors = s.colors;
        recipe.filledBottles = s.filled;
        recipe.emptyBottles = s.empty;
        for (int k = 0; k < 5; ++k) {
            Board b = MakeBoard(Shuffle(recipe, rng), s.empty);
            SolveResult ref = SolveBreadthFirst(b);
            // The reference must finish, otherwise its status would give the other searches
            // nothing to be compared with.
            ASSERT_NE(ref.status, SolveStatus::LimitReached) << b.ToString();
            SolveOptions exact;
            exact.proveShortest = true;
            SolveResult got = SolveBoard(b, exact);
            SolveResult quick = SolveBoard(b);
            SolveOptions any;
            any.anyLength = true;
            SolveResult dive = SolveBoard(b, any);
            ASSERT_EQ(got.status, ref.status) << b.ToString();
            ASSERT_EQ(quick.status, ref.status) << b.ToString();
            ASSERT_EQ(dive.status, ref.status) << b.ToString();
            if (ref.Solved()) {
                ++solvable;
                // Only the proving search must match the reference length. The default one may be
                // longer but not shorter, and the dive is held just to a valid win.
                EXPECT_EQ(got.Length(), ref.Length()) << b.ToString();
                EXPECT_TRUE(got.shortest) << b.ToString();
                EXPECT_TRUE(CheckSolution(b, ref.moves)) << b.ToString();
                EXPECT_TRUE(CheckSolution(b, got.moves)) << b.ToString();
                EXPECT_TRUE(CheckSolution(b, quick.moves)) << b.ToString();
                EXPECT_TRUE(CheckSolution(b, dive.moves)) << b.ToString();
                EXPECT_GE(quick.Length(), ref.Length()) << b.ToString();
            } else {
                ++unsolvable;
            }
        }
    }
    // The sample must exercise both outcomes to mean anything.
    EXPECT_GT(solvable, 10);
    EXPECT_GT(unsolvable, 2);
}

TEST(Solver, CheckSolutionRejectsBadLists) {
    Board b = MakeBoard({{1, 2}, {1, 1, 1}, {2, 2, 2}});
    // The 2 covers the 1, so it must leave first.
    EXPECT_TRUE(CheckSolution(b, {{0, 2}, {0, 1}}));
    EXPECT_FALSE(CheckSolution(b, {{0, 1}})) << "illegal: 2 onto 1";
    EXPECT_FALSE(CheckSolution(b, {{0, 2}})) << "legal but not a win";
    EXPECT_FALSE(CheckSolution(b, {{0, 7}})) << "no such bottle";
}

// The any-length dive keeps its table of seen boards from one search to the
// next on a thread: nothing a search saw may count as seen in the next one,
// also after a long search made the table grow.
TEST(Solver, DivesDoNotSeeTheBoardsOfEarlierDives) {
    SolveOptions any;
    any.anyLength = true;
    Rng rng(17);
    DealRecipe big;
    big.colors = 12;
    DealRecipe small;
    small.colors = 4;
    small.filledBottles = 4;
    small.emptyBottles = 2;
    // A deal of fifteen colours the dive takes some 43 000 boards to win
    // (one in a thousand random deals is that long): the table starts with
    // room for 16 384, so this search surely makes it grow, among small ones.
    const Board longest = MakeBoard({{6, 8, 12, 9},
                                     {2, 2, 4, 3},
                                     {11, 13, 11, 5},
                                     {7, 3, 9, 12},
                                     {9, 5, 11, 15},
                                     {9, 7, 10, 4},
                                     {1, 12, 13, 5},
                                     {1, 6, 3, 15},
                                     {6, 5, 8, 2},
                                     {15, 7, 1, 2},
                                     {6, 10, 10, 11},
                                     {7, 8, 13, 13},
                                     {14, 1, 15, 10},
                                     {3, 4, 14, 12},
                                     {14, 4, 8, 14}},
                                    2);
    std::vector<Board> boards;
    for (int k = 0; k < 6; ++k) {
        // Each round adds two boards, so round 2 puts the long deal at index 4, which the check on
        // first[4] below relies on. No big deal is drawn in that round, as the conditional
        // evaluates just one side.
        boards.push_back(k == 2 ? longest : MakeBoard(Shuffle(big, rng), 2));
        boards.push_back(MakeBoard(Shuffle(small, rng), 2));
    }
    std::vector<SolveResult> first;
    for (const Board& b : boards) first.push_back(SolveBoard(b, any));
    ASSERT_GT(first[4].nodes, 20000u) << "the deal no longer makes the table grow";
    // The same boards again, in the other order: every search as if alone.
    for (std::size_t i = boards.size(); i-- > 0;) {
        SolveResult again = SolveBoard(boards[i], any);
        EXPECT_EQ(again.status, first[i].status) << boards[i].ToString();
        EXPECT_EQ(again.moves, first[i].moves) << boards[i].ToString();
        // A leftover entry would make a board look seen and cut off its branch, which can show in
        // the node count even where status and moves agree. The reversed order changes what ran
        // before: the board at index 3 now comes right after the long search instead of ahead of
        // it.
        EXPECT_EQ(again.nodes, first[i].nodes) << boards[i].ToString();
        if (again.Solved()) {
            EXPECT_TRUE(CheckSolution(boards[i], again.moves));
        }
    }
}
