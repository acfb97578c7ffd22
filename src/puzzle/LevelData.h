#pragma once
// The layout of one level as the data table gives it: how many bottles, and the
// start contents of the pre-filled ones. The board is built from it.

#include <string>
#include <string_view>
#include <vector>

#include "solver/BoardLimits.h"

namespace game {

// Colour numbers of the balls. A ball stores its colour number minus one, so
// colour 1 is kept as `empty` (0); only equality of colours is ever tested, and
// levels may use numbers past the named eight.
enum class BallColor : int {
    empty = 0,
    orange = 1,
    yellow = 2,
    green = 3,
    cyan = 4,
    blue = 5,
    purple = 6,
    red = 7,
};

// One bottle's start contents, bottom to top; 0 is no ball and is skipped when
// the board is built.
struct LevelInfo {
    std::vector<int> InfoList;
    int Amount = 0;

    // From the text of one bottle such as "[3,1,1,2]": brackets are dropped, the
    // rest is split at commas and each piece read as a decimal integer (0 when it
    // does not read as one). "[]" gives a single 0: an empty but listed bottle.
    static LevelInfo Parse(std::string_view text);
    // Balls actually placed (the non-zero entries).
    int BallCount() const;
};

// The bottles of a "LevelInfo" cell, as the game reads the cell: JSON whose
// root array has one element per bottle, an inner array standing for its
// compact text and a string for its characters, that text read by
// LevelInfo::Parse. A root that is not an array gives no bottles; text that
// is not JSON throws JsonException. The usual cell (arrays of small whole
// numbers, strings without escapes) is read straight from the text; any
// other goes through a parsed document.
std::vector<LevelInfo> ParseInfoList(std::string_view cell);
// The same, always through a parsed document: the reading ParseInfoList
// must match.
std::vector<LevelInfo> ParseInfoListByDocument(std::string_view cell);

struct LevelData {
    int ID = 0;
    int Level = 0;
    int BottleCount = 0;
    std::vector<LevelInfo> InfoList;
    int Row = 0;
    int Column = 0;
    int EmptyBottleCount = 0;

    // Authoring check: logs "Check Level: <Level> ColorCount: <n> Good!" when every
    // value (0 included) occurs exactly four times over all bottles, else the same
    // text ending in " Error!!!!!!!!!!!!!!!!!!!!!" as an error. Returns whether good.
    bool CheckLevel() const;

    // What makes the layout unsafe to build a board from, or empty when it is
    // sound: more than four balls in a bottle, more than 18 bottles, fewer bottles
    // than listed ones, or a colour that does not occur exactly four times.
    std::string Problem() const;
};

}  // namespace game
