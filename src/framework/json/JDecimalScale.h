#pragma once
// Decimal scaling shared by the number reader and writer: a double times a
// power of ten, within a few units of the last place of the exact product.
// Both callers check that their answer keeps clear of that error.

namespace yondo::jdecimal {

// 10^0 .. 10^22 (all exact) and 10^0 .. 10^-22 (the nearest doubles):
// multiplying beats dividing by the exact powers several times over.
inline constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr double NEGATIVE_POWERS_OF_TEN[] = {
    1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10, 1e-11,
    1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// a * 10^k: at most one rounding of a power and one of the product for every
// 22 steps of k.
inline double ScaleByPowerOfTen(double a, int k) {
    while (k > 22) {
        a *= 1e22;
        k -= 22;
    }
    while (k < -22) {
        a *= 1e-22;
        k += 22;
    }
    return k >= 0 ? a * POWERS_OF_TEN[k] : a * NEGATIVE_POWERS_OF_TEN[-k];
}

}  // namespace yondo::jdecimal
