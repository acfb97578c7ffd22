#pragma once

// Conversions between number types that C++ leaves undefined, made defined:
// a floating value outside the target's range saturates at its min or max,
// NaN gives 0, and a 64-bit integer narrows to 32 bits by keeping the low bits.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace yondo {

// Floating to integer, truncating toward zero like a plain cast.
template <typename Int, typename Float>
constexpr Int SaturatingCast(Float value) {
    static_assert(std::is_integral_v<Int> && std::is_floating_point_v<Float>);
    if (value != value) return 0;  // NaN
    // The max of a 32/64-bit type is not representable as a float; its
    // successor (a power of two) is, and is the first value out of range.
    constexpr Float limit = Float(2) * Float(std::numeric_limits<Int>::max() / 2 + 1);
    if (value >= limit) return std::numeric_limits<Int>::max();
    if (value < Float(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

constexpr int32_t ToInt32(double value) {
    return SaturatingCast<int32_t>(value);
}
constexpr int64_t ToInt64(double value) {
    return SaturatingCast<int64_t>(value);
}

// 64-bit to 32-bit: the low 32 bits, read as signed (two's complement).
constexpr int32_t LowBits32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace yondo
