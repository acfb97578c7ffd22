#pragma once

// Dealing new levels: shuffle the balls of a recipe into bottles, keep the
// deals the solver can finish, and pick the one whose solution length is
// closest to the recipe's target. Every draw comes from `Rng`, whose output
// is fixed by its seed on every platform, so a seed always deals the same.

#include <cstdint>
#include <vector>

#include "base/Xoshiro256.h"
#include "solver/Solver.h"

namespace game::solver {

// xoshiro256** seeded through splitmix64. The standard library's engines
// are portable but its distributions are not, hence our own `Below`.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : bits_(seed) {}
    std::uint64_t Next() { return bits_.Next(); }
    std::uint32_t Below(std::uint32_t bound);  // uniform in [0, bound), bound > 0

private:
    engine::Xoshiro256 bits_;
};

// Mixes a seed with a stream number (a level id, an attempt) into a new seed.
std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t stream);

struct DealRecipe {
    int colors = 4;         // colours 1..colors, four balls each
    int emptyBottles = 2;   // empty bottles after the filled ones
    int filledBottles = 0;  // 0: one full bottle per colour; more spreads the balls thinner
    int targetMoves = 10;   // the deal whose solution length is closest wins...
    double pick = -1.0;     // ...unless in [0,1]: rank by length, 0 the shortest, 1 the longest
    int candidates = 6;     // solvable deals compared per level
    int maxAttempts = 60;   // deals tried before giving up
    SolveOptions solve{2.0, true, 300000};
};

struct DealtLevel {
    std::vector<std::vector<int>> bottles;  // the filled bottles, bottom to top
    int emptyBottles = 0;
    SolveResult solution;
    int attempt = 0;  // which deal of the seed this is, from 0
};

// One random arrangement of the recipe's balls (not checked for solvability;
// never a bottle complete from the start).
std::vector<std::vector<int>> Shuffle(const DealRecipe& recipe, Rng& rng);

// The solvable deals of a seed, most wanted first. Deal k draws from its own
// stream MixSeed(seed, k), so any deal can be made again on its own.
std::vector<DealtLevel> DealCandidates(const DealRecipe& recipe, std::uint64_t seed);

// The most wanted candidate; false when no solvable deal turned up.
bool Deal(const DealRecipe& recipe, std::uint64_t seed, DealtLevel& out);

}  // namespace game::solver
