#pragma once

// Protected values: drop-in replacements for plain numbers that never hold the
// plain number in memory. The payload is masked with AntiCheat's per-run
// factor; the number types also keep an integrity value, and a read whose
// integrity value does not match raises AntiCheat's OnCheat and yields 0.
//
//     cint days = 5;
//     ++days;                 // read, add one, store
//     if (days == 6) ...      // compares plain values
//     int plain = days;       // reads
//
// A value never assigned reads as 0 (false for cbool). Copies are plain copies.
// Arithmetic wraps like C#'s unchecked arithmetic (INT_MAX + 1 is INT_MIN).

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/NumberText.h"
#include "framework/security/AntiCheat.h"

namespace yondo {

template <typename T>
class ProtectedNumber {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                  std::is_same_v<T, float>);
    using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;

public:
    // Conversions
    ProtectedNumber() = default;
    ProtectedNumber(T plain) { Store(plain); }
    ProtectedNumber& operator=(T plain) {
        Store(plain);
        return *this;
    }
    operator T() const { return Value(); }
    T Value() const;

    // Arithmetic
    ProtectedNumber& operator++() { return *this = Add(Value(), 1); }
    ProtectedNumber& operator--() { return *this = Add(Value(), -1); }
    ProtectedNumber operator++(int) {
        ProtectedNumber old = *this;
        ++*this;
        return old;
    }
    ProtectedNumber operator--(int) {
        ProtectedNumber old = *this;
        --*this;
        return old;
    }
    ProtectedNumber& operator+=(T delta) { return *this = Add(Value(), delta); }
    ProtectedNumber& operator-=(T delta) { return *this = Sub(Value(), delta); }

    // Comparison: by plain value
    bool Equals(const ProtectedNumber& other) const { return Value() == other.Value(); }
    bool Equals(T plain) const { return Value() == plain; }
    friend bool operator==(const ProtectedNumber& a, const ProtectedNumber& b) {
        return a.Value() == b.Value();
    }
    // Any plain number, so `value == 7` picks this rather than being ambiguous.
    template <typename U>
    requires std::is_arithmetic_v<U>
    friend bool operator==(const ProtectedNumber& a, U b) { return a.Value() == b; }

    // Text and hashing
    std::string ToString() const;
    std::string ToString(std::string_view format) const requires std::is_same_v<T, float> {
        return FormatFloat(Value(), format);
    }
    // The plain value's hash (as C# computes it: an int is its own hash).
    int32_t GetHashCode() const;

private:
    static Bits Mask() { return static_cast<Bits>(AntiCheat::Factor()); }
    static Bits ToBits(T v) { return std::bit_cast<Bits>(v); }
    static T FromBits(Bits b) { return std::bit_cast<T>(b); }
    // Integers wrap through their unsigned form; floats add normally.
    static T Add(T a, T b) {
        if constexpr (std::is_integral_v<T>)
            return FromBits(ToBits(a) + ToBits(b));
        else
            return a + b;
    }
    static T Sub(T a, T b) {
        if constexpr (std::is_integral_v<T>)
            return FromBits(ToBits(a) - ToBits(b));
        else
            return a - b;
    }
    void Store(T plain) {
        Bits bits = ToBits(plain);
        value_ = bits ^ Mask();
        check_ = AntiCheat::CalcCheck(bits);
        inited_ = true;
    }

    Bits value_ = 0;      // plain bits ^ mask
    uint64_t check_ = 0;  // AntiCheat::CalcCheck(plain bits)
    bool inited_ = false;
};

template <typename T>
T ProtectedNumber<T>::Value() const {
    if (!inited_) return T(0);
    Bits bits = value_ ^ Mask();
    if (AntiCheat::CalcCheck(bits) != check_) {
        AntiCheat::RaiseOnCheat();
        return T(0);
    }
    return FromBits(bits);
}

template <typename T>
std::string ProtectedNumber<T>::ToString() const {
    if constexpr (std::is_same_v<T, float>)
        return FormatFloat(Value());
    else
        return std::to_string(Value());
}

template <typename T>
int32_t ProtectedNumber<T>::GetHashCode() const {
    T v = Value();
    if constexpr (std::is_same_v<T, int32_t>) {
        return v;
    } else if constexpr (std::is_same_v<T, int64_t>) {
        auto u = static_cast<uint64_t>(v);
        return static_cast<int32_t>(static_cast<uint32_t>(u) ^ static_cast<uint32_t>(u >> 32));
    } else {
        if (v == 0.0f) return 0;  // 0 and -0 are equal, so they hash alike
        return static_cast<int32_t>(std::bit_cast<uint32_t>(v));
    }
}

using cint = ProtectedNumber<int32_t>;
using clong = ProtectedNumber<int64_t>;
using cfloat = ProtectedNumber<float>;

// A masked bool. No integrity value: any payload reads as true or false.
class cbool {
public:
    cbool() = default;
    cbool(bool plain) { Store(plain); }
    cbool& operator=(bool plain) {
        Store(plain);
        return *this;
    }
    operator bool() const { return Value(); }
    bool Value() const { return inited_ && (value_ ^ Mask()) != 0; }

    bool Equals(const cbool& other) const { return Value() == other.Value(); }
    bool Equals(bool plain) const { return Value() == plain; }
    friend bool operator==(const cbool& a, const cbool& b) { return a.Value() == b.Value(); }
    friend bool operator==(const cbool& a, bool b) { return a.Value() == b; }

    std::string ToString() const { return Value() ? "True" : "False"; }
    int32_t GetHashCode() const { return Value() ? 1 : 0; }

private:
    static uint32_t Mask() { return static_cast<uint32_t>(AntiCheat::Factor() >> 32); }
    void Store(bool plain) {
        // Differing high bits as well, so true is not "mask + 1".
        value_ = (plain ? 0x6D2B79F5u : 0u) ^ Mask();
        inited_ = true;
    }

    uint32_t value_ = 0;
    bool inited_ = false;
};

}  // namespace yondo

// Hashing by plain value, so protected values can key unordered containers.
template <typename T>
struct std::hash<yondo::ProtectedNumber<T>> {
    size_t operator()(const yondo::ProtectedNumber<T>& v) const {
        return static_cast<size_t>(static_cast<uint32_t>(v.GetHashCode()));
    }
};
template <>
struct std::hash<yondo::cbool> {
    size_t operator()(const yondo::cbool& v) const { return static_cast<size_t>(v.GetHashCode()); }
};
