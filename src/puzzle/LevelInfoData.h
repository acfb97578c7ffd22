#pragma once
// The player's progress on one level.

#include "puzzle/LevelData.h"

namespace game {

struct LevelInfoData {
    int LevelIndex = 0;
    // The layout with that ID, or null when the table has none. Points into the
    // catalogue, which never changes after start.
    const LevelData* Data = nullptr;
    // -1 = never won; 0 … 3 = best stars earned. Level 1 starts at 0, so it
    // always shows as open.
    int StarsCount = -1;

    explicit LevelInfoData(int level, const LevelData* data = nullptr)
        : LevelIndex(level), Data(data), StarsCount(level == 1 ? 0 : -1) {}
};

}  // namespace game
