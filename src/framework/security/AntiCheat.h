#pragma once

// The guard behind the protected values (ProtectedValue.h): a masking factor
// drawn at random when the program starts, so a value's stored form differs
// from run to run, and an integrity function over the plain number. It makes
// memory editors' "find the 300 coins" searches fail; nothing outside the
// process ever sees a stored form.

#include <cstdint>
#include <functional>

namespace yondo {

class AntiCheat {
public:
    // The run's factor; never 0.
    static uint64_t Factor() { return FactorSlot(); }
    // Values stored under an earlier factor read as tampered afterwards, so this
    // is for tests and for code that runs before any value is stored.
    static void SetFactor(uint64_t factor) { FactorSlot() = factor ? factor : kFallback; }

    // Integrity value of a plain number's bits under the current factor.
    static uint64_t CalcCheck(uint64_t bits) {
        uint64_t z = bits ^ Rotate(Factor(), 29) ^ 0x9E3779B97F4A7C15ull;
        // splitmix64's finaliser: every input bit moves about half the output bits.
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // OnCheat: raised (on the reading thread) when a stored value fails its check.
    using CheatHandler = std::function<void()>;
    static int AddOnCheat(CheatHandler handler);  // returns an id for RemoveOnCheat
    static void RemoveOnCheat(int id);
    static void RaiseOnCheat();

private:
    static constexpr uint64_t kFallback = 0xA5A5A5A55A5A5A5Aull;
    static uint64_t Rotate(uint64_t v, int s) { return (v << s) | (v >> (64 - s)); }
    static uint64_t& FactorSlot() {
        // A function-local static, so values constructed during static
        // initialisation in other files already see the final factor.
        static uint64_t factor = RandomFactor();
        return factor;
    }
    static uint64_t RandomFactor();
};

}  // namespace yondo
