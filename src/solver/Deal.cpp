/*
 * Makes levels by trial: each attempt seeds its own generator, shuffles balls into bottles and
 * runs the solver, and solvable results are collected until enough are found or the attempts run
 * out. The survivors are then ranked by how far their solution length, or their rank by length,
 * lies from the recipe's wish. No state outlives a call, so the result rests on the recipe, the
 * seed and what the solver returns.
 */
#include "solver/Deal.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace game::solver {
std::uint32_t Rng::Below(std::uint32_t bound) {
    assert(bound > 0 && "Rng::Below needs a positive bound");
    // Rejection keeps every value equally likely.
    std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % bound);
    // The limit is the largest multiple of bound within 2^32: for bound 10 it is 4294967290, so
    // the top six values are drawn again instead of favouring remainders 0 to 5.
    for (;;) {
        std::uint64_t v = Next() >> 32;
        if (v < limit) return static_cast<std::uint32_t>(v % bound);
    }
}

std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t stream) {
    // The multiplier is odd, so for one seed different streams always give different x; stream 0
    // leaves the seed as it is.
    std::uint64_t x = seed ^ (stream * 0xD1B54A32D192ED03ull);
    engine::SplitMix64(x);
    return engine::SplitMix64(x);
}

std::vector<std::vector<int>> Shuffle(const DealRecipe& recipe, Rng& rng) {
    assert(recipe.colors >= 1 && recipe.colors <= kMaxColor && "DealRecipe::colors out of range");
    int filled = recipe.filledBottles > 0 ? recipe.filledBottles : recipe.colors;
    assert(filled >= recipe.colors && "fewer bottles than colours cannot hold the balls");
    for (;;) {
        std::vector<int> balls;
        for (int c = 1; c <= recipe.colors; ++c)
            for (int k = 0; k < BOTTLE_CAPACITY; ++k) balls.push_back(c);
        for (std::size_t i = balls.size(); i > 1; --i)
            std::swap(balls[i - 1], balls[rng.Below(static_cast<std::uint32_t>(i))]);

        // Heights: one ball each to start, the rest to random bottles with room.
        std::vector<int> height(filled, 1);
        // Four colours in six bottles leave 16 - 6 = 10 balls to spread. As filled is at least
        // colors, a bottle with room exists while extra is positive, so the redraw below can end.
        for (int extra = static_cast<int>(balls.size()) - filled; extra > 0; --extra) {
            int b;
            do b = static_cast<int>(rng.Below(static_cast<std::uint32_t>(filled)));
            while (height[b] == BOTTLE_CAPACITY);
            ++height[b];
        }
        std::vector<std::vector<int>> bottles(filled);
        std::size_t next = 0;
        bool complete = false;
        for (int b = 0; b < filled; ++b) {
            for (int k = 0; k < height[b]; ++k) bottles[b].push_back(balls[next++]);
            if (height[b] == BOTTLE_CAPACITY && bottles[b][0] == bottles[b][1] &&
                bottles[b][1] == bottles[b][2] && bottles[b][2] == bottles[b][3])
                complete = true;
        }
        // A redeal goes on with the same rng, so it differs from the last yet still follows from
        // the seed.
        if (!complete) return bottles;
    }
}

std::vector<DealtLevel> DealCandidates(const DealRecipe& recipe, std::uint64_t seed) {
    std::vector<DealtLevel> found;
    for (int attempt = 0;
         attempt < recipe.maxAttempts && static_cast<int>(found.size()) < recipe.candidates;
         ++attempt) {
        Rng rng(MixSeed(seed, static_cast<std::uint64_t>(attempt)));
        DealtLevel cand;
        cand.bottles = Shuffle(recipe, rng);
        cand.emptyBottles = recipe.emptyBottles;
        cand.attempt = attempt;
        cand.solution = SolveLevel(cand.bottles, cand.emptyBottles, recipe.solve);
        if (cand.solution.Solved() && cand.solution.Length() > 0) found.push_back(std::move(cand));
    }
    // Also keeps found.size() - 1 below from wrapping round at zero.
    if (found.empty()) return found;

    // Distance of each candidate from what the recipe wants; ties keep deal order.
    std::vector<int> want(found.size());
    if (recipe.pick >= 0.0) {
        std::vector<std::size_t> byLength(found.size());
        for (std::size_t i = 0; i < found.size(); ++i) byLength[i] = i;
        std::stable_sort(byLength.begin(), byLength.end(), [&](std::size_t a, std::size_t b) {
            return found[a].solution.Length() < found[b].solution.Length();
        });
        double p = recipe.pick > 1.0 ? 1.0 : recipe.pick;
        // Rounds to the nearest rank: six deals with pick 0.5 give 0.5 * 5 + 0.5 = 3, so rank 3
        // wins, then ranks 2 and 4 tie.
        int target = static_cast<int>(p * static_cast<double>(found.size() - 1) + 0.5);
        for (std::size_t rank = 0; rank < byLength.size(); ++rank)
            want[byLength[rank]] = std::abs(static_cast<int>(rank) - target);
    } else {
        for (std::size_t i = 0; i < found.size(); ++i)
            want[i] = std::abs(found[i].solution.Length() - recipe.targetMoves);
    }
    std::vector<std::size_t> order(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) order[i] = i;
    // Sorts indices, not deals, because want is indexed by position in found.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return want[a] < want[b]; });
    std::vector<DealtLevel> sorted;
    sorted.reserve(found.size());
    for (std::size_t i : order) sorted.push_back(std::move(found[i]));
    return sorted;
}

bool Deal(const DealRecipe& recipe, std::uint64_t seed, DealtLevel& out) {
    std::vector<DealtLevel> all = DealCandidates(recipe, seed);
    // On failure out keeps its old value.
    if (all.empty()) return false;
    out = std::move(all.front());
    return true;
}

}  // namespace game::solver
