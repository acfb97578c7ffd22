/*
 * Pins down the bottle rules on small hand-written layouts and checks the faster paths of the
 * board against slower ones. MakeBoard turns lists, bottom ball first, into a Board; the tests
 * then ask whether moves are legal, apply them one ball at a time, or compare canonical forms and
 * hashes.
 */
#include "solver/Board.h"

#include <gtest/gtest.h>

#include "MakeBoard.h"

using game::solver::Board;
using game::solver::Move;

TEST(Board, MoveRule) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> bottles;
        int from, to;
        bool legal;
    };
    // The last ball listed is the top one. {2} may go onto {2,2,2}, which has one place left, but
    // not onto {1,2,2,2}, whose top matches but which is full. A complete bottle is refused as a
    // source, while a full mixed one is not.
    const Case cases[] = {
        {"onto an empty bottle", {{1, 2}, {}}, 0, 1, true},
        {"onto the same colour", {{1, 2}, {3, 2}}, 0, 1, true},
        {"onto another colour", {{1, 2}, {3, 1}}, 0, 1, false},
        {"onto three of the same colour", {{2}, {2, 2, 2}}, 0, 1, true},
        {"onto a full mixed bottle", {{2}, {1, 2, 2, 2}}, 0, 1, false},
        {"out of an empty bottle", {{}, {1}}, 0, 1, false},
        {"out of a complete bottle", {{2, 2, 2, 2}, {}}, 0, 1, false},
        {"out of a full mixed bottle", {{1, 2, 2, 2}, {}}, 0, 1, true},
        {"onto itself", {{1, 2}, {}}, 0, 0, false},
        {"a listed bottle of zeros is empty", {{0, 0}, {1}}, 1, 0, true},
    };
    for (const Case& c : cases) {
        Board b = MakeBoard(c.bottles);
        EXPECT_EQ(b.CanMove(c.from, c.to), c.legal) << c.what;
    }
}

TEST(Board, ApplyMovesOneBallAndWinNeedsEveryBottleEmptyOrComplete) {
    Board b = MakeBoard({{1, 2, 2}, {2, 2}, {1, 1, 1}});
    // This move gives {1,2}, {2,2,2} and the next {1}, {2,2,2,2}; the lone 1 keeps the board
    // unsolved until it joins the other three.
    b.Apply({0, 1});
    EXPECT_EQ(b.ToLists(), (std::vector<std::vector<int>>{{1, 2}, {2, 2, 2}, {1, 1, 1}}));
    EXPECT_FALSE(b.IsSolved());
    b.Apply({0, 1});
    EXPECT_FALSE(b.IsSolved()) << "one ball left alone in a bottle";
    b.Apply({0, 2});
    EXPECT_TRUE(b.IsSolved());
    EXPECT_TRUE(MakeBoard({{}, {}}).IsSolved());
    EXPECT_FALSE(MakeBoard({{1, 1, 1, 2}, {2, 2, 2, 1}}).IsSolved());
}

TEST(Board, RejectsLayoutsTheBoardCannotHold) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> bottles;
        int empty;
    };
    // The limits are four balls in a bottle, colours up to 15 because a ball takes four bits, and
    // 18 bottles counting the empty ones: 17 listed plus 2 empty make 19.
    const Case cases[] = {
        {"five balls", {{1, 1, 1, 1, 2}}, 0},
        {"colour above the nibble", {{16}}, 0},
        {"negative colour", {{-1}}, 0},
        {"nineteen bottles", std::vector<std::vector<int>>(17, {1}), 2},
        {"negative empty count", {{1}}, -1},
    };
    for (const Case& c : cases) {
        Board b;
        std::string error;
        EXPECT_FALSE(Board::FromLists(c.bottles, c.empty, b, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    Board b;
    EXPECT_TRUE(Board::FromLists({{1, 0, 2, 0}}, 17, b)) << "zeros are skipped, 18 bottles fit";
    EXPECT_EQ(b.ToLists()[0], (std::vector<int>{1, 2}));
}

TEST(Board, CanonicalIgnoresBottleOrder) {
    Board a = MakeBoard({{1, 2, 3}, {3, 3}, {}, {2, 1, 1, 2}}, 1);
    Board b = MakeBoard({{}, {2, 1, 1, 2}, {3, 3}, {}, {1, 2, 3}});
    // Plain equality sees bottle order. The 1 passed for a adds the fifth bottle, which b lists
    // itself.
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.Canonical(), b.Canonical());
    EXPECT_EQ(a.Canonical().Hash(), b.Canonical().Hash());
    Board c = MakeBoard({{1, 2, 3}, {3, 3}, {}, {2, 1, 2, 1}}, 1);
    EXPECT_FALSE(a.Canonical() == c.Canonical()) << "ball order inside a bottle matters";
}

// The merge that the searches use for the board after a move must give the
// canonical board that moving and sorting from scratch gives, for every move:
// words slide past equal words, past the other changed word, to both ends.
TEST(Board, CanonicalAfterEveryMoveMatchesSortingAgain) {
    const std::vector<std::vector<int>> boards[] = {
        {{1, 2, 3}, {3, 3}, {}, {2, 1, 1, 2}, {1}, {2, 3}},
        {{5}, {5}, {5, 5}, {}, {}, {1, 1, 1, 1}},
        {{2, 2, 2}, {1, 2}, {1, 1, 1}, {}},
        {{7, 3, 7}, {3, 7, 3, 7}, {3}, {3, 7}},
    };
    int moves = 0;
    for (const auto& lists : boards) {
        // The moves are taken from the already canonical board, so their indices refer to its
        // sorted bottles.
        Board b = MakeBoard(lists).Canonical();
        for (Move m : b.LegalMoves()) {
            Board moved = b;
            moved.Apply(m);
            EXPECT_EQ(b.CanonicalAfter(m), moved.Canonical()) << b.ToString();
            // moved is not sorted here, so this also requires a hash that does not depend on
            // bottle order.
            EXPECT_EQ(b.CanonicalAfter(m).Hash(), moved.Hash()) << b.ToString();
            ++moves;
        }
    }
    EXPECT_GT(moves, 30);
}

TEST(Board, LowerBoundCountsBallsThatMustMove) {
    struct Case {
        std::vector<std::vector<int>> bottles;
        int bound;
    };
    // In the last row three balls lie above each bottom ball, 3 + 3 = 6. The bound may stay below
    // the real length: with one empty bottle added, this layout takes 7 moves.
    const Case cases[] = {
        {{{1, 1, 1, 1}, {}}, 0},
        {{{1, 1, 1}, {1}}, 1},        // the smaller run must join the larger
        {{{1, 1}, {1, 1}}, 2},        // equal runs: one of them moves
        {{{1, 2}, {2, 1, 1, 2}}, 4},  // 2 above 1, then 1,1,2 above 2; runs: none extra
        {{{2, 1, 1, 1}, {1, 2, 2, 2}}, 6},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeBoard(c.bottles).LowerBound(), c.bound);
}
