#include "puzzle/solver/Layout.h"

#include <gtest/gtest.h>

using namespace game::solver;

namespace {

Board Make(const std::vector<std::vector<int>>& bottles, int empty = 0) {
    Board b;
    std::string error;
    EXPECT_TRUE(Board::FromLists(bottles, empty, b, &error)) << error;
    return b;
}

}  // namespace

TEST(Layout, BottleTextReadsAsTheGameReadsIt) {
    struct Case {
        const char* text;
        std::vector<int> values;
    };
    const Case cases[] = {
        {"[3,1,1,2]", {3, 1, 1, 2}}, {"[]", {0}},           {"[0]", {0}},   {"[1,x,2]", {1, 0, 2}},
        {"[ 4 , 5 ]", {4, 5}},       {"[1,,2]", {1, 0, 2}}, {"[[7]]", {7}}, {"[-3]", {-3}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseBottleText(c.text), c.values) << c.text;
}

TEST(Layout, LevelInfoTakesArraysAndStrings) {
    std::vector<std::vector<int>> bottles;
    ASSERT_TRUE(ParseLevelInfo(R"([[1,2,2,1], "[3,3]", [], [ 4 ]])", bottles));
    EXPECT_EQ(bottles, (std::vector<std::vector<int>>{{1, 2, 2, 1}, {3, 3}, {0}, {4}}));
    ASSERT_TRUE(ParseLevelInfo("[]", bottles));
    EXPECT_TRUE(bottles.empty());

    const char* bad[] = {"", "{}", "[[1,2]", "[[1],]", "[1,2]", "[[1]] x", "[\"[1]"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(ParseLevelInfo(text, bottles, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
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
    Board base = Make({{1, 2, 3, 1}, {2, 3, 1, 2}, {3, 1, 2, 3}}, 2);
    // Colours renamed 1->5, 2->9, 3->2 and bottles reordered.
    Board renamed = Make({{9, 2, 5, 9}, {}, {5, 9, 2, 5}, {2, 5, 9, 2}}, 1);
    EXPECT_EQ(LayoutKey(base), LayoutKey(renamed));

    struct Case {
        const char* what;
        Board other;
    };
    const Case different[] = {
        {"one empty bottle fewer", Make({{1, 2, 3, 1}, {2, 3, 1, 2}, {3, 1, 2, 3}}, 1)},
        {"two balls swapped", Make({{2, 1, 3, 1}, {1, 3, 2, 2}, {3, 1, 2, 3}}, 2)},
        {"a bottle turned upside down", Make({{1, 3, 2, 1}, {2, 3, 1, 2}, {3, 1, 2, 3}}, 2)},
    };
    for (const Case& c : different) EXPECT_NE(LayoutKey(base), LayoutKey(c.other)) << c.what;
}

// Colours that sit alike (here 1 and 2 swap roles between the two halves)
// cannot be told apart by refinement; the key must still match a renaming.
TEST(Layout, KeyHandlesColoursThatLookAlike) {
    Board a = Make({{1, 2}, {2, 1}, {1, 2}, {2, 1}, {3, 3, 3, 3}}, 1);
    Board b = Make({{2, 1}, {3, 3, 3, 3}, {1, 2}, {2, 1}, {1, 2}}, 1);
    EXPECT_EQ(LayoutKey(a), LayoutKey(b));
    Board c = Make({{1, 2, 4}, {2, 1, 4}, {1, 2, 4}, {2, 1, 4}, {3, 3, 3, 3}}, 1);
    Board d = Make({{4, 2, 1}, {4, 1, 2}, {4, 2, 1}, {4, 1, 2}, {3, 3, 3, 3}}, 1);
    EXPECT_NE(LayoutKey(c), LayoutKey(d));
}
