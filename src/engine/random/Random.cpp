#include "engine/random/Random.h"

namespace engine {

namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    for (uint64_t& s : s_) s = SplitMix(x);
}

uint64_t Random::Next() {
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
