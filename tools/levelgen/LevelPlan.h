#pragma once

// The difficulty curve of the shipped levels: which recipe each level is
// dealt from. Changing anything here changes the table the committed seed
// produces, so regenerate and commit both together.

#include <cstdint>
#include <vector>

#include "solver/Deal.h"

namespace levelgen {

struct LevelPlan {
    int id = 0;
    game::solver::DealRecipe recipe;
    bool breather = false;  // a rest between harder levels
    double difficulty = 0;  // 0 at the start of the curve, towards 1 at the top
};

// Levels 1 and 2 are fixed teaching boards (the tutorial guides one move,
// then two); everything after is dealt.
bool IsTeachingLevel(int id);
std::vector<std::vector<int>> TeachingLevel(int id);

// The recipe of dealt level `id` (3 and up) for the table's seed.
LevelPlan PlanLevel(int id, std::uint64_t seed);

// The colour numbers the ball styles draw (every style has sprites 1..12).
constexpr int kStyleColors = 12;

}  // namespace levelgen
