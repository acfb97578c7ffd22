/*
 * Covers two jobs: reading and writing level text, and recognising the same layout in another
 * guise. ParseLevelInfo splits the outer array, and its bottles must read as ParseBottleText reads
 * them; FormatLevelInfo writes them back. LayoutKey must be equal exactly for boards that differ
 * by bottle order and colour names, while LayoutShape may be equal for more boards but must not
 * differ where the keys agree. Random deals come from fixed seeds, so a failure repeats.
 */
#include "solver/Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "MakeBoard.h"
#include "solver/Deal.h"

using namespace game::solver;

TEST(Layout, BottleTextReadsAsTheGameReadsIt) {
    struct Case {
        const char* text;
        std::vector<int> values;
    };
    // A part that is not a whole number within int range becomes 0 rather than an error, so
    // 2147483648 gives 0 while the lowest int is still read. Blanks around a number are accepted,
    // but not between sign and digits. An empty bottle gives {0}, not an empty list.
    const Case cases[] = {
        {"[3,1,1,2]", {3, 1, 1, 2}},
        {"[]", {0}},
        {"[0]", {0}},
        {"[1,x,2]", {1, 0, 2}},
        {"[ 4 , 5 ]", {4, 5}},
        {"[1,,2]", {1, 0, 2}},
        {"[[7]]", {7}},
        {"[-3]", {-3}},
        // The same reading as the game's own, number by number.
        {"[+-5]", {0}},
        {"[\n3\r,\v4\f]", {3, 4}},
        {"[1234567890]", {1234567890}},
        {"[-2147483648]", {std::numeric_limits<int>::min()}},
        {"[2147483648]", {0}},
        {"[+7]", {7}},
        {"[- 1]", {0}},
        {"[+]", {0}},
        {"[0000000000000000007]", {7}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseBottleText(c.text), c.values) << c.text;
}

TEST(Layout, LevelInfoTakesArraysAndStrings) {
    std::vector<std::vector<int>> bottles;
    ASSERT_TRUE(ParseLevelInfo(R"([[1,2,2,1], "[3,3]", [], [ 4 ]])", bottles));
    EXPECT_EQ(bottles, (std::vector<std::vector<int>>{{1, 2, 2, 1}, {3, 3}, {0}, {4}}));
    // The list still holds four bottles from the call above, so the parser has to clear it.
    ASSERT_TRUE(ParseLevelInfo("[]", bottles));
    EXPECT_TRUE(bottles.empty());

    // In order: no text, an object, an unclosed outer array, a trailing comma, bare numbers
    // instead of bottles, text after the end and an unclosed string.
    const char* bad[] = {"", "{}", "[[1,2]", "[[1],]", "[1,2]", "[[1]] x", "[\"[1]"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(ParseLevelInfo(text, bottles, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// An inner array reads as the game reads its compact text (blanks dropped),
// whichever way the reader takes through it.
TEST(Layout, LevelInfoArraysReadAsTheirCompactText) {
    struct Case {
        const char* inner;
        const char* compact;
    };
    // Dropping blanks first can change the numbers: "1 2" becomes 12, and "- 1" becomes -1, though
    // ParseBottleText alone reads "[- 1]" as 0. Brackets do not nest: in the last row the first
    // closing bracket ends the bottle.
    const Case cases[] = {
        {"[1,2,2,1]", "[1,2,2,1]"},
        {"[ 1 , 2 ]", "[1,2]"},
        {"[1 2]", "[12]"},
        {"[\t3\n]", "[3]"},
        {"[]", "[]"},
        {"[ ]", "[]"},
        {"[,]", "[,]"},
        {"[1,,2,]", "[1,,2,]"},
        {"[007]", "[007]"},
        {"[2147483647]", "[2147483647]"},
        {"[2147483648]", "[2147483648]"},
        {"[99999999999999999999999]", "[99999999999999999999999]"},
        {"[- 1]", "[-1]"},
        {"[+3,-4]", "[+3,-4]"},
        {"[1,x]", "[1,x]"},
        {"[[5]", "[[5]"},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<int>> bottles;
        std::string text = std::string("[") + c.inner + "]";
        ASSERT_TRUE(ParseLevelInfo(text, bottles)) << text;
        ASSERT_EQ(bottles.size(), 1u) << text;
        EXPECT_EQ(bottles[0], ParseBottleText(c.compact)) << text;
    }
}

TEST(Layout, FormatRoundTrips) {
    std::vector<std::vector<int>> bottles{{1, 2, 2, 1}, {3}, {2, 1, 3, 3}};
    std::string text = FormatLevelInfo(bottles);
    EXPECT_EQ(text, "[[1,2,2,1],[3],[2,1,3,3]]");
    std::vector<std::vector<int>> back;
    ASSERT_TRUE(ParseLevelInfo(text, back));
    EXPECT_EQ(back, bottles);
}

TEST(Layout, KeyIgnoresBottleOrderAndColourNames) {
    Board base = MakeBoard({{1, 2, 3, 1}, {2, 3, 1, 2}, {3, 1, 2, 3}}, 2);
    // Colours renamed 1->5, 2->9, 3->2 and bottles reordered.
    Board renamed = MakeBoard({{9, 2, 5, 9}, {}, {5, 9, 2, 5}, {2, 5, 9, 2}}, 1);
    EXPECT_EQ(LayoutKey(base), LayoutKey(renamed));

    struct Case {
        const char* what;
        Board other;
    };
    // The first row keeps the same balls, so empty bottles must count in the key. The other two
    // keep four balls of each colour and differ by position alone.
    const Case different[] = {
        {"one empty bottle fewer", MakeBoard({{1, 2, 3, 1}, {2, 3, 1, 2}, {3, 1, 2, 3}}, 1)},
        {"two balls swapped", MakeBoard({{2, 1, 3, 1}, {1, 3, 2, 2}, {3, 1, 2, 3}}, 2)},
        {"a bottle turned upside down", MakeBoard({{1, 3, 2, 1}, {2, 3, 1, 2}, {3, 1, 2, 3}}, 2)},
    };
    for (const Case& c : different) EXPECT_NE(LayoutKey(base), LayoutKey(c.other)) << c.what;
}

// Colours that sit alike (here 1 and 2 swap roles between the two halves)
// cannot be told apart by refinement; the key must still match a renaming.
TEST(Layout, KeyHandlesColoursThatLookAlike) {
    Board a = MakeBoard({{1, 2}, {2, 1}, {1, 2}, {2, 1}, {3, 3, 3, 3}}, 1);
    Board b = MakeBoard({{2, 1}, {3, 3, 3, 3}, {1, 2}, {2, 1}, {1, 2}}, 1);
    EXPECT_EQ(LayoutKey(a), LayoutKey(b));
    // In c the bottom balls of the mixed bottles use two colours and in d just one, so no renaming
    // can make them equal.
    Board c = MakeBoard({{1, 2, 4}, {2, 1, 4}, {1, 2, 4}, {2, 1, 4}, {3, 3, 3, 3}}, 1);
    Board d = MakeBoard({{4, 2, 1}, {4, 1, 2}, {4, 2, 1}, {4, 1, 2}, {3, 3, 3, 3}}, 1);
    EXPECT_NE(LayoutKey(c), LayoutKey(d));
}

// Against brute force: on small boards, two layouts share a key exactly when
// some renaming of colours makes their sorted bottles equal.
TEST(Layout, KeyMatchesBruteForceOnSmallBoards) {
    // Tries the 3! = 6 colour renamings, sorts the bottles after each and keeps the smallest
    // result, so two boards get equal keys exactly when a renaming joins them. next_permutation
    // visits all six because perm starts in ascending order.
    auto bruteKey = [](const Board& b) {
        std::vector<int> perm{1, 2, 3};
        std::vector<BottleWord> best;
        do {
            std::vector<BottleWord> words;
            for (int i = 0; i < b.Count(); ++i) {
                BottleWord w = b.At(i), r = 0;
                // Each ball is four bits. With perm {3,1,2} the word 0x21 becomes 0x13: 1 turns
                // into 3 and 2 into 1. Stopping at Size keeps the unused zero places from indexing
                // perm at -1.
                for (int h = 0; h < Board::Size(w); ++h)
                    r = static_cast<BottleWord>(r | (perm[((w >> (4 * h)) & 0xF) - 1] << (4 * h)));
                words.push_back(r);
            }
            std::sort(words.begin(), words.end());
            if (best.empty() || words < best) best = words;
        } while (std::next_permutation(perm.begin(), perm.end()));
        return best;
    };
    DealRecipe recipe;
    recipe.colors = 3;
    recipe.filledBottles = 4;  // part-filled bottles: many near twins
    Rng rng(2024);
    std::vector<Board> boards;
    for (int k = 0; k < 150; ++k) boards.push_back(MakeBoard(Shuffle(recipe, rng), 1));
    int twins = 0;
    // 150 boards make 11175 pairs; comparing both outcomes catches a key that is too coarse as
    // well as one that is too fine.
    for (std::size_t i = 0; i < boards.size(); ++i)
        for (std::size_t j = i + 1; j < boards.size(); ++j) {
            bool same = bruteKey(boards[i]) == bruteKey(boards[j]);
            twins += same;
            ASSERT_EQ(LayoutKey(boards[i]) == LayoutKey(boards[j]), same)
                << boards[i].ToString() << " vs " << boards[j].ToString();
        }
    EXPECT_GT(twins, 0) << "the sample should hold some renamed twins";
}

TEST(Layout, KeySurvivesRandomRenamingAndReordering) {
    Rng rng(11);
    for (int colors : {4, 8, 12}) {
        DealRecipe recipe;
        recipe.colors = colors;
        for (int k = 0; k < 20; ++k) {
            auto bottles = Shuffle(recipe, rng);
            std::vector<int> names(16);
            for (int c = 0; c < 16; ++c) names[c] = c;
            // Shuffles names 1 to 15 and leaves 0 alone, as 0 means no ball. For c = 15 the
            // partner is 1 plus 0 to 14, so it stays within 1 to 15, and a deal of 4 colours may
            // get names well above 4.
            for (int c = 15; c > 1; --c) std::swap(names[c], names[1 + rng.Below(c)]);
            auto renamed = bottles;
            for (auto& b : renamed)
                for (int& c : b) c = names[c];
            for (std::size_t i = renamed.size(); i > 1; --i)
                std::swap(renamed[i - 1], renamed[rng.Below(static_cast<std::uint32_t>(i))]);
            EXPECT_EQ(LayoutKey(MakeBoard(bottles, 2)), LayoutKey(MakeBoard(renamed, 2)));
        }
    }
}

// The shape must never tell apart two boards the key calls the same (else a
// repeated level would go unnoticed), and should tell most others apart.
TEST(Layout, ShapeKeepsEveryBoardTheKeyMatches) {
    Rng rng(17);
    DealRecipe recipe;
    recipe.colors = 6;
    int told = 0;
    std::vector<std::uint64_t> previous;
    for (int k = 0; k < 40; ++k) {
        std::vector<std::vector<int>> lists = Shuffle(recipe, rng);
        Board board = MakeBoard(lists, 2);
        // Renamed colours, bottles in another order: the same board.
        std::vector<std::vector<int>> twin(lists.rbegin(), lists.rend());
        // Shifts each colour by one in a ring, 1 to 2 and 6 back to 1; being one to one, it merges
        // no colours.
        for (auto& bottle : twin)
            for (int& c : bottle) c = c % recipe.colors + 1;
        Board other = MakeBoard(twin, 2);
        ASSERT_EQ(LayoutKey(board), LayoutKey(other));
        EXPECT_EQ(LayoutShape(board), LayoutShape(other)) << board.ToString();
        std::vector<std::uint64_t> shape = LayoutShape(board);
        // Compares with the shape of the board before; asking for more than 35 of 40 tolerates up
        // to four equal neighbours.
        told += shape != previous;
        previous = shape;
    }
    EXPECT_GT(told, 35);
}

// A cell may give a colour more balls than a level holds; the shape still
// ignores bottle order and colour names.
TEST(Layout, ShapeOfAColourPastEightBalls) {
    // Colour 1 has 16 balls here and colour 2 has 5. The board accepts this, as it does not hold
    // colours to four balls.
    const std::vector<std::vector<int>> lists = {{1, 1, 1, 1}, {2, 1, 1},    {1, 2, 1, 1},
                                                 {1, 1},       {2, 1, 2, 1}, {1, 1, 1, 2}};
    std::vector<std::vector<int>> twin(lists.rbegin(), lists.rend());
    for (auto& bottle : twin)
        for (int& c : bottle) c = 3 - c;
    EXPECT_EQ(LayoutShape(MakeBoard(lists)), LayoutShape(MakeBoard(twin)));
}
