#pragma once
// Decimal scaling shared by the number reader and writer: a double times a
// power of ten with every power used exact, so the result is within a few
// units of its last place.

namespace yondo::jdecimal {

inline constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// a * 10^k: one rounding for |k| <= 22, one more for every further 22.
inline double ScaleByPowerOfTen(double a, int k) {
    while (k > 22) {
        a *= 1e22;
        k -= 22;
    }
    while (k < -22) {
        a /= 1e22;
        k += 22;
    }
    return k >= 0 ? a * POWERS_OF_TEN[k] : a / POWERS_OF_TEN[-k];
}

}  // namespace yondo::jdecimal
