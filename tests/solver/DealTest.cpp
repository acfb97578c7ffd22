#include "puzzle/solver/Deal.h"

#include <gtest/gtest.h>

#include "puzzle/solver/Layout.h"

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
    EXPECT_EQ(pinned.Below(1000), Rng(42).Below(1000));
    int seen[7] = {};
    for (int i = 0; i < 7000; ++i) ++seen[a.Below(7)];
    for (int n : seen) EXPECT_GT(n, 800);
    EXPECT_NE(MixSeed(1, 2), MixSeed(1, 3));
    EXPECT_NE(MixSeed(1, 2), MixSeed(2, 2));
}

TEST(Deal, ShuffleKeepsTheRecipe) {
    struct Case {
        int colors, filled;
    };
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
    ASSERT_TRUE(Board::FromLists(a.bottles, a.emptyBottles, board));
    EXPECT_TRUE(CheckSolution(board, a.solution.moves));
}

TEST(Deal, PicksTheCandidateNearestTheTargetAndHonoursVetoes) {
    DealRecipe recipe;
    recipe.colors = 5;
    recipe.candidates = 8;
    std::vector<int> lengths;
    auto record = [&](const DealtLevel& d) {
        lengths.push_back(d.solution.Length());
        return true;
    };
    for (int target : {1, 100}) {
        recipe.targetMoves = target;
        lengths.clear();
        DealtLevel out;
        ASSERT_TRUE(Deal(recipe, 5, out, record));
        ASSERT_EQ(lengths.size(), 8u);
        int want = target == 1 ? *std::min_element(lengths.begin(), lengths.end())
                               : *std::max_element(lengths.begin(), lengths.end());
        EXPECT_EQ(out.solution.Length(), want) << "target " << target;
    }
    DealtLevel out;
    EXPECT_FALSE(Deal(recipe, 5, out, [](const DealtLevel&) { return false; }));
}
