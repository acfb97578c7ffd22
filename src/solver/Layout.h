#pragma once

// Level layouts as text, and a key that is equal for two layouts exactly
// when they are the same board up to bottle order and colour naming.

#include <string>
#include <string_view>
#include <vector>

#include "solver/Board.h"

namespace game::solver {

// One bottle's text, read the way the game reads it: every '[' and ']' is
// dropped, the rest split at ',' and each piece read as a decimal integer;
// a piece that is not one reads as 0. So "[]" gives the single entry 0.
std::vector<int> ParseBottleText(std::string_view text);

// The "LevelInfo" cell: a JSON array whose elements are inner arrays
// ([1,2,2,1]) or strings ("[1,2,2,1]"), one per listed bottle. False, with
// a reason, when the text is not such an array.
bool ParseLevelInfo(std::string_view text, std::vector<std::vector<int>>& bottles,
                    std::string* error = nullptr);

// Compact text of the cell, inner arrays: [[1,2,2,1],[3,3]].
std::string FormatLevelInfo(const std::vector<std::vector<int>>& bottles);

// Canonical form under bottle order and colour renaming. Colours are told
// apart by how they sit (heights, neighbours), refined until stable; colours
// still alike are tried in every order and the smallest form kept.
std::vector<BottleWord> LayoutKey(const Board& board);

// A coarser key, quick to make: each ball is named by where the balls of
// its colour sit (bottle sizes and heights), each bottle becomes the list of
// those names, and the bottles are sorted. Equal LayoutKeys always have
// equal shapes, so only boards of one shape need their LayoutKey.
std::vector<std::uint64_t> LayoutShape(const Board& board);

}  // namespace game::solver
