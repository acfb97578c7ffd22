#pragma once

// Uniform random numbers with the engine's conventions:
//   Range(int a, int b)     a <= n < b   (b excluded; a when b <= a)
//   Range(float a, float b) a <= x <= b  (both ends included)
//   Value()                 0 <= x <= 1
// The generator (xoshiro256**) and the mappings are our own, so a seed gives
// the same draws on every platform and standard library.

#include <cstdint>

#include "base/Xoshiro256.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed5eedULL) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t GetSeed() const { return seed_; }

    int Range(int a, int b);
    float Range(float a, float b);
    float Value();
    // Raw 64 random bits.
    uint64_t Next();

private:
    uint64_t seed_ = 0;
    Xoshiro256 bits_;
};

}  // namespace engine
