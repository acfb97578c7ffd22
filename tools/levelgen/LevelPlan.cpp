#include "LevelPlan.h"

#include <algorithm>
#include <iterator>

namespace levelgen {

using game::solver::MixSeed;
using game::solver::Rng;

bool IsTeachingLevel(int id) {
    return id == 1 || id == 2;
}

std::vector<std::vector<int>> TeachingLevel(int id) {
    // The tutorial hand lifts the top ball of the first bottle and drops it
    // on the first bottle that takes it, so the ball that finishes the level
    // has to sit in the first bottle.
    if (id == 1) return {{1}, {1, 1, 1}};
    // First the blue ball onto the blues, then the orange one home.
    return {{1, 5}, {1, 1, 1}, {5, 5, 5}};
}

namespace {

// Colours (in thousandths) by level: quick at first, flat at the top. Integer
// steps only, so every machine computes the same plan from the same seed.
struct CurvePoint {
    int id;
    int colours;
};
constexpr CurvePoint kCurve[] = {{3, 3000},     {50, 4200},   {100, 5400},  {200, 7200},
                                 {300, 8500},   {450, 9800},  {600, 10600}, {800, 11300},
                                 {1000, 11700}, {1300, 12000}};

int CurveColours(int id) {
    if (id <= kCurve[0].id) return kCurve[0].colours;
    for (std::size_t k = 1; k < std::size(kCurve); ++k)
        if (id <= kCurve[k].id) {
            const CurvePoint& a = kCurve[k - 1];
            const CurvePoint& b = kCurve[k];
            return a.colours + (b.colours - a.colours) * (id - a.id) / (b.id - a.id);
        }
    return kCurve[std::size(kCurve) - 1].colours;
}

// A whole number in [-half, half].
int Noise(Rng& rng, int half) {
    return static_cast<int>(rng.Below(2u * half + 1)) - half;
}

}  // namespace

LevelPlan PlanLevel(int id, std::uint64_t seed) {
    LevelPlan plan;
    plan.id = id;
    // The plan draws from its own stream so the deals' streams stay untouched.
    Rng rng(MixSeed(seed ^ 0x5EEDC0DEu, static_cast<std::uint64_t>(id)));

    int curve = CurveColours(id);
    int d = (curve - 3000) / 9;  // difficulty in thousandths: 0 at 3 colours, 1000 at 12
    plan.difficulty = d / 1000.0;
    plan.breather = id >= 7 && id % 7 == 0;

    game::solver::DealRecipe& r = plan.recipe;
    int colours = curve + Noise(rng, 350);
    r.colors = std::clamp((colours + 500) / 1000, 3, kStyleColors);
    r.filledBottles = r.colors;
    r.emptyBottles = 2;
    r.candidates = 6;
    r.solve.weight = 2.0;
    r.solve.proveShortest = true;
    r.solve.maxNodes = 400000;

    int roll = static_cast<int>(rng.Below(1000));
    int noise = Noise(rng, 150);
    if (id <= 4) {
        // Two colours and one spare bottle: a handful of moves.
        r.colors = 2;
        r.filledBottles = 2;
        r.emptyBottles = 1;
        r.pick = 0.3;
    } else if (plan.breather) {
        r.colors = std::max(3, r.colors - 2);
        r.filledBottles = r.colors;
        r.emptyBottles = d > 500 ? 3 : 2;
        r.pick = 0.0;
    } else {
        // Less spare room as the curve climbs: the free slots are spread over
        // part-filled bottles instead of a second empty one, and near the
        // top some boards start without any empty bottle.
        int spread = std::min(350, d / 2);
        if (d > 120 && roll < spread) {
            r.filledBottles = r.colors + 1;
            r.emptyBottles = 1;
        } else if (d > 450 && roll < spread + 80) {
            r.filledBottles = r.colors + 2;
            r.emptyBottles = 0;
        }
        int pick = 350 + d / 2 + noise;
        if (id % 7 == 6) pick += 200;  // the level before a breather is the hardest
        if (id <= 10) pick = 200;      // the prop lessons (3, 6, 9) stay short
        r.pick = std::clamp(pick, 0, 1000) / 1000.0;
    }
    return plan;
}

}  // namespace levelgen
