#pragma once

// Dealing new levels: shuffle the balls of a recipe into bottles, keep the
// deals the solver can finish, and pick the one whose solution length is
// closest to the recipe's target. Every draw comes from `Rng`, whose output
// is fixed by its seed on every platform, so a seed always deals the same.

#include <cstdint>
#include <vector>

#include "puzzle/solver/Solver.h"

namespace game::solver {

// xoshiro256** seeded through splitmix64. The standard library's engines
// are portable but its distributions are not, hence our own `Below`.
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    std::uint64_t Next();
    std::uint32_t Below(std::uint32_t bound);  // uniform in [0, bound), bound > 0

private:
    std::uint64_t s_[4];
};

// Mixes a seed with a stream number (a level id, an attempt) into a new seed.
std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t stream);

struct DealRecipe {
    int colors = 4;         // colours 1..colors, four balls each
    int emptyBottles = 2;   // empty bottles after the filled ones
    int filledBottles = 0;  // 0: one full bottle per colour; more spreads the balls thinner
    int targetMoves = 10;   // the deal whose solution length is closest wins
    int candidates = 6;     // solvable deals compared per level
    int maxAttempts = 60;   // deals tried before giving up
    SolveOptions solve{2.0, true, 300000};
};

struct DealtLevel {
    std::vector<std::vector<int>> bottles;  // the filled bottles, bottom to top
    int emptyBottles = 0;
    SolveResult solution;
    int attempts = 0;  // deals tried, unsolvable ones included
};

// One random arrangement of the recipe's balls (not checked for solvability;
// never a bottle complete from the start).
std::vector<std::vector<int>> Shuffle(const DealRecipe& recipe, Rng& rng);

// Deals by the recipe; `accept` may veto a candidate (e.g. one already
// shipped). False when no solvable deal turned up within maxAttempts.
template <typename Accept>
bool Deal(const DealRecipe& recipe, std::uint64_t seed, DealtLevel& out, Accept&& accept);
bool Deal(const DealRecipe& recipe, std::uint64_t seed, DealtLevel& out);

// Implementation of the template: kept here so callers can pass lambdas.
template <typename Accept>
bool Deal(const DealRecipe& recipe, std::uint64_t seed, DealtLevel& out, Accept&& accept) {
    Rng rng(seed);
    bool have = false;
    int bestGap = 0;
    int found = 0;
    int attempt = 0;
    while (attempt < recipe.maxAttempts && found < recipe.candidates) {
        ++attempt;
        DealtLevel cand;
        cand.bottles = Shuffle(recipe, rng);
        cand.emptyBottles = recipe.emptyBottles;
        cand.solution = SolveLevel(cand.bottles, cand.emptyBottles, recipe.solve);
        if (!cand.solution.Solved() || cand.solution.Length() == 0) continue;
        if (!accept(cand)) continue;
        ++found;
        int gap = cand.solution.Length() - recipe.targetMoves;
        if (gap < 0) gap = -gap;
        if (!have || gap < bestGap) {
            out = std::move(cand);
            bestGap = gap;
            have = true;
        }
    }
    if (have) out.attempts = attempt;
    return have;
}

}  // namespace game::solver
