#pragma once

// xoshiro256** seeded through splitmix64: the one generator behind the
// engine's Random and the level dealer. Header-only so the solver, which
// links nothing of the engine, shares it too. Its output for a seed is
// pinned by tests: the shipped levels were dealt with it.

#include <cstdint>

namespace engine {

// One splitmix64 step: advances the state and returns the next output.
inline uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

class Xoshiro256 {
public:
    explicit Xoshiro256(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed) {
        for (uint64_t& s : s_) s = SplitMix64(seed);
    }

    uint64_t Next() {
        const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }

private:
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    uint64_t s_[4] = {};
};

}  // namespace engine
