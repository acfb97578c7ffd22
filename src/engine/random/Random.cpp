#include "engine/random/Random.h"

namespace engine {

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    bits_.Seed(seed);
}

uint64_t Random::Next() {
    return bits_.Next();
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // 24 bits over [0, 2^24] inclusive, so both 0 and 1 can come out.
    const uint64_t r = Next() % ((1ULL << 24) + 1);
    return static_cast<float>(r) / static_cast<float>(1 << 24);
}

float Random::Range(float a, float b) {
    float x = a + (b - a) * Value();
    // Rounding may step just past an end.
    if (a <= b) return x < a ? a : (x > b ? b : x);
    return x > a ? a : (x < b ? b : x);
}

}  // namespace engine
