#pragma once

// The board's two limits, one name each for the whole game: the board, the
// level catalogue, the solver and the tools all read them from here, at the
// bottom of the game's layers, where the engine-free solver can reach them.

namespace game {

// Bottles a board holds, extra bottles included: three rows of six.
inline constexpr int MAX_BOTTLES = 18;
// Balls a bottle holds.
inline constexpr int BOTTLE_CAPACITY = 4;

}  // namespace game
