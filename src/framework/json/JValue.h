#pragma once
// Scalar nodes: JBool, the four number widths, JString, and the two empty
// nodes JNull (an explicit null) and JNone (the answer for something absent).
// The four number classes all report JType::Number; the class tells the width
// and is part of the value (JInt 1 and JLong 1 differ).

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "framework/json/JToken.h"

namespace yondo {

class JValue : public JToken {
public:
    // The payload as a generic value.
    virtual JBox Value() const = 0;

protected:
    using JToken::JToken;
};

// Width conversions between the number classes. C++ leaves several of these
// undefined, so they are pinned down here: 64 to 32 bits keeps the low 32 bits,
// a float outside an integer's range saturates and NaN gives 0.
namespace jconvert {

template <class I, class F>
I SaturatingCast(F value) {
    if (std::isnan(value)) return 0;
    // -min is a power of two, exact in every float type, so both tests are exact.
    constexpr F upper = -static_cast<F>(std::numeric_limits<I>::min());
    if (value >= upper) return std::numeric_limits<I>::max();
    if (value < -upper) return std::numeric_limits<I>::min();
    return static_cast<I>(value);
}

template <class To, class From>
To Convert(From value) {
    if constexpr (std::is_same_v<To, From>) {
        return value;
    } else if constexpr (std::is_integral_v<To> && std::is_floating_point_v<From>) {
        return SaturatingCast<To>(value);
    } else if constexpr (std::is_same_v<To, int32_t> && std::is_same_v<From, int64_t>) {
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    } else if constexpr (std::is_same_v<To, float> && std::is_same_v<From, double>) {
        // Out of range becomes infinity, as the hardware does, without UB.
        if (value > std::numeric_limits<float>::max())
            return std::numeric_limits<float>::infinity();
        if (value < -std::numeric_limits<float>::max())
            return -std::numeric_limits<float>::infinity();
        return static_cast<float>(value);
    } else {
        return static_cast<To>(value);
    }
}

}  // namespace jconvert

class JBool final : public JValue {
public:
    static JPtr<JBool> New(bool value) { return JPtr<JBool>(Make<JBool>(true, value)); }

    JBox Value() const override { return value_; }
    JBox AsValue() const override { return value_; }
    bool AsBool() const override { return value_; }
    JBox GetValue() const override { return value_; }
    std::optional<bool> GetBool() const override { return value_; }
    JBox OptValue(JBox) const override { return value_; }
    bool OptBool(bool) const override { return value_; }
    std::string OptString(std::string_view) const override { return ToString(); }
    using JToken::OptString;

    JPtr<JToken> Copy() const override { return New(value_); }
    std::string ToString() const override { return value_ ? "True" : "False"; }
    void Write(JsonWriter& writer) const override;
    bool Equals(const JToken& other) const override;
    using JToken::Equals;
    size_t Hash() const override { return value_ ? 1 : 2; }

private:
    friend class JToken;
    explicit JBool(bool value) : JValue(JType::Bool), value_(value) {}
    bool value_;
};

// The shared part of the four number classes; T is the stored width.
template <class T>
class JNumber : public JValue {
public:
    // The payload at its own width.
    T Number() const { return value_; }

    JBox Value() const override { return value_; }
    JBox AsValue() const override { return value_; }
    int32_t AsInt() const override { return jconvert::Convert<int32_t>(value_); }
    int64_t AsLong() const override { return jconvert::Convert<int64_t>(value_); }
    float AsFloat() const override { return jconvert::Convert<float>(value_); }
    double AsDouble() const override { return jconvert::Convert<double>(value_); }
    JBox GetValue() const override { return value_; }
    std::optional<int32_t> GetInt() const override { return AsInt(); }
    std::optional<int64_t> GetLong() const override { return AsLong(); }
    std::optional<float> GetFloat() const override { return AsFloat(); }
    std::optional<double> GetDouble() const override { return AsDouble(); }
    JBox OptValue(JBox) const override { return value_; }
    int32_t OptInt(int32_t) const override { return AsInt(); }
    int64_t OptLong(int64_t) const override { return AsLong(); }
    float OptFloat(float) const override { return AsFloat(); }
    double OptDouble(double) const override { return AsDouble(); }
    std::string OptString(std::string_view) const override { return ToString(); }
    using JToken::OptString;

    std::string ToString() const override;
    void Write(JsonWriter& writer) const override;
    bool Equals(const JToken& other) const override;
    using JToken::Equals;
    size_t Hash() const override;

protected:
    explicit JNumber(T value) : JValue(JType::Number), value_(value) {}
    T value_;
};

class JInt final : public JNumber<int32_t> {
public:
    static JPtr<JInt> New(int32_t value) { return JPtr<JInt>(Make<JInt>(true, value)); }
    JPtr<JToken> Copy() const override { return New(value_); }

private:
    friend class JToken;
    explicit JInt(int32_t value) : JNumber(value) {}
};

class JLong final : public JNumber<int64_t> {
public:
    static JPtr<JLong> New(int64_t value) { return JPtr<JLong>(Make<JLong>(true, value)); }
    JPtr<JToken> Copy() const override { return New(value_); }

private:
    friend class JToken;
    explicit JLong(int64_t value) : JNumber(value) {}
};

class JFloat final : public JNumber<float> {
public:
    static JPtr<JFloat> New(float value) { return JPtr<JFloat>(Make<JFloat>(true, value)); }
    JPtr<JToken> Copy() const override { return New(value_); }

private:
    friend class JToken;
    explicit JFloat(float value) : JNumber(value) {}
};

class JDouble final : public JNumber<double> {
public:
    static JPtr<JDouble> New(double value) { return JPtr<JDouble>(Make<JDouble>(true, value)); }
    JPtr<JToken> Copy() const override { return New(value_); }

private:
    friend class JToken;
    explicit JDouble(double value) : JNumber(value) {}
};

// UTF-8 text. A JString may hold "no string" (made from an absent string by
// NewAbsent); it reads as empty text and writes as null.
class JString final : public JValue {
public:
    static JPtr<JString> New(std::string value) {
        return JPtr<JString>(Make<JString>(true, std::move(value), false));
    }
    static JPtr<JString> New(std::string_view value) { return New(std::string(value)); }
    static JPtr<JString> New(const char* value) { return New(std::string(value)); }
    static JPtr<JString> NewAbsent() {
        return JPtr<JString>(Make<JString>(true, std::string(), true));
    }
    bool IsAbsent() const { return Mark(); }

    JBox Value() const override;
    JBox AsValue() const override { return Value(); }
    const std::string& AsString() const override { return value_; }
    JBox GetValue() const override { return Value(); }
    std::optional<std::string> GetString() const override;
    JBox OptValue(JBox) const override { return Value(); }
    bool OptBool(bool def) const override;
    int32_t OptInt(int32_t def) const override;
    int64_t OptLong(int64_t def) const override;
    float OptFloat(float def) const override;
    double OptDouble(double def) const override;
    std::string OptString(std::string_view) const override { return value_; }
    using JToken::OptString;

    JPtr<JToken> Copy() const override;
    std::string ToString() const override { return value_; }
    void Write(JsonWriter& writer) const override;
    bool Equals(const JToken& other) const override;
    using JToken::Equals;
    size_t Hash() const override;

private:
    friend class JToken;
    JString(std::string value, bool absent) : JValue(JType::String), value_(std::move(value)) {
        SetMark(absent);
    }
    std::string value_;
};

// An explicit JSON null.
class JNull final : public JToken {
public:
    static JPtr<JNull> New() { return JPtr<JNull>(Make<JNull>(true)); }
    JPtr<JToken> Copy() const override { return New(); }
    std::string ToString() const override { return "null"; }
    void Write(JsonWriter& writer) const override;
    bool Equals(const JToken& other) const override { return other.IsNull(); }
    using JToken::Equals;
    size_t Hash() const override { return 0; }

private:
    friend class JToken;
    JNull() : JToken(JType::Null) {}
};

// The answer for something absent (a missing member or path); never made by
// parsing. Its Name is the key that was asked for, so errors can quote it.
class JNone final : public JToken {
public:
    static JPtr<JNone> New() { return JPtr<JNone>(Make<JNone>(true)); }
    static JPtr<JNone> New(std::string_view name);
    JPtr<JToken> Copy() const override { return New(); }
    std::string ToString() const override { return "null"; }
    void Write(JsonWriter& writer) const override;
    bool Equals(const JToken& other) const override { return other.IsNone(); }
    using JToken::Equals;
    size_t Hash() const override { return 0; }

private:
    friend class JToken;
    JNone() : JToken(JType::None) {}
};

// Plain-text and JSON forms of floating numbers, shared by the nodes and the
// writer: general format with 7 (float) or 15 (double) significant digits,
// exponent as E, a sign and at least two digits. The JSON form adds ".0"
// when the text has neither "." nor "E".
std::string FormatFloating(double value, int digits, bool jsonForm);
// The same text written at out, which has room for FLOATING_TEXT_MAX + 2
// characters; returns the end. digits is at most 17.
constexpr size_t FLOATING_TEXT_MAX = 32;
char* FormatFloatingTo(char* out, double value, int digits, bool jsonForm);

}  // namespace yondo
