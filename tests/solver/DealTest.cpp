/*
 * Checks that dealing is repeatable: the same seed must give the same random numbers, bottles and
 * solution. Rng feeds Shuffle, which lays out four balls of each colour by the recipe;
 * DealCandidates gathers solved deals in order of preference, and Deal gives one level or returns
 * false. A generator moves on with each draw, so the order of calls is part of the result.
 */
#include "solver/Deal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace game::solver;

TEST(Deal, RngIsFixedBySeedAndBelowStaysInRange) {
    Rng a(1234), b(1234), c(1235);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        std::uint64_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        differs = differs || x != c.Next();
    }
    EXPECT_TRUE(differs);
    // Pinned values: a change here changes every shipped level.
    Rng pinned(42);
    EXPECT_EQ(pinned.Next(), 0x15780B2E0C2EC716ull);
    EXPECT_EQ(pinned.Next(), 0x6104D9866D113A7Eull);
    // A fresh generator repeats the first draw above: its upper 32 bits are 360188718, and modulo
    // 1000 that is 718.
    EXPECT_EQ(Rng(42).Below(1000), 718u);
    EXPECT_EQ(MixSeed(1, 2), 17976013367585798959ull);
    int seen[7] = {};
    // An even spread gives about 1000 hits per value, so 800 leaves slack for chance; a result of
    // 7 or more would index past the array.
    for (int i = 0; i < 7000; ++i) ++seen[a.Below(7)];
    for (int n : seen) EXPECT_GT(n, 800);
    EXPECT_NE(MixSeed(1, 2), MixSeed(1, 3));
    EXPECT_NE(MixSeed(1, 2), MixSeed(2, 2));
}

TEST(Deal, ShuffleKeepsTheRecipe) {
    struct Case {
        int colors, filled;
    };
    // A filled count of 0 means one bottle per colour, which leaves them all full. With {3, 12}
    // the 12 balls must go singly into 12 bottles, since none may be empty.
    const Case cases[] = {{2, 0}, {5, 0}, {5, 7}, {12, 0}, {12, 14}, {3, 12}};
    Rng rng(8);
    for (const Case& c : cases) {
        DealRecipe recipe;
        recipe.colors = c.colors;
        recipe.filledBottles = c.filled;
        for (int k = 0; k < 20; ++k) {
            auto bottles = Shuffle(recipe, rng);
            ASSERT_EQ(static_cast<int>(bottles.size()), c.filled ? c.filled : c.colors);
            std::vector<int> count(c.colors + 1, 0);
            for (auto& b : bottles) {
                ASSERT_GE(b.size(), 1u);
                ASSERT_LE(b.size(), 4u);
                bool complete = b.size() == 4 && b[0] == b[1] && b[1] == b[2] && b[2] == b[3];
                EXPECT_FALSE(complete) << "a bottle finished before the first move";
                // at() throws if a colour above the recipe's number turns up.
                for (int colour : b) ++count.at(colour);
            }
            for (int colour = 1; colour <= c.colors; ++colour) EXPECT_EQ(count[colour], 4);
        }
    }
}

TEST(Deal, SameSeedSameLevelAndTheLevelIsSolved) {
    DealRecipe recipe;
    recipe.colors = 6;
    recipe.targetMoves = 20;
    DealtLevel a, b, c;
    ASSERT_TRUE(Deal(recipe, 77, a));
    ASSERT_TRUE(Deal(recipe, 77, b));
    ASSERT_TRUE(Deal(recipe, 78, c));
    EXPECT_EQ(a.bottles, b.bottles);
    EXPECT_EQ(a.solution.moves, b.solution.moves);
    EXPECT_NE(a.bottles, c.bottles);
    Board board;
    // The empty bottles are kept as a count apart from the lists and have to be added back, or
    // moves in the solution could name bottles the board lacks.
    ASSERT_TRUE(Board::FromLists(a.bottles, a.emptyBottles, board));
    EXPECT_TRUE(CheckSolution(board, a.solution.moves));
}

TEST(Deal, CandidatesComeInOrderOfWhatTheRecipeWants) {
    DealRecipe recipe;
    recipe.colors = 5;
    recipe.candidates = 8;
    auto lengths = [](const std::vector<DealtLevel>& all) {
        std::vector<int> v;
        for (const DealtLevel& d : all) v.push_back(d.solution.Length());
        return v;
    };
    struct Case {
        const char* what;
        int target;
        double pick;
        bool wantShortest;
    };
    // A negative pick ranks by distance to the target, a pick of 0 or 1 by length instead. The
    // rank rows set a target that pulls the other way: a target of 50 favours long solutions, yet
    // rank 0 must put the shortest first.
    const Case cases[] = {
        {"target below every length", 1, -1.0, true},
        {"target above every length", 100, -1.0, false},
        {"rank 0", 50, 0.0, true},
        {"rank 1", 1, 1.0, false},
    };
    for (const Case& c : cases) {
        recipe.targetMoves = c.target;
        recipe.pick = c.pick;
        std::vector<DealtLevel> all = DealCandidates(recipe, 5);
        ASSERT_EQ(all.size(), 8u) << c.what;
        std::vector<int> v = lengths(all);
        int extreme = c.wantShortest ? *std::min_element(v.begin(), v.end())
                                     : *std::max_element(v.begin(), v.end());
        EXPECT_EQ(v.front(), extreme) << c.what;
        if (c.pick < 0) {
            for (std::size_t i = 1; i < v.size(); ++i)
                EXPECT_LE(std::abs(v[i - 1] - c.target), std::abs(v[i] - c.target)) << c.what;
        }
    }
}

TEST(Deal, EachCandidateCanBeDealtAgainFromItsOwnStream) {
    DealRecipe recipe;
    recipe.colors = 4;
    std::vector<DealtLevel> all = DealCandidates(recipe, 31);
    ASSERT_FALSE(all.empty());
    for (const DealtLevel& d : all) {
        // The attempt numbers the stream, so a candidate is rebuilt from the seed and that number
        // alone, without replaying the attempts before it.
        Rng rng(MixSeed(31, static_cast<std::uint64_t>(d.attempt)));
        EXPECT_EQ(Shuffle(recipe, rng), d.bottles) << "attempt " << d.attempt;
    }
    recipe.emptyBottles = 0;  // full bottles and no room: nothing can move
    EXPECT_TRUE(DealCandidates(recipe, 31).empty());
    DealtLevel out;
    EXPECT_FALSE(Deal(recipe, 31, out));
}
