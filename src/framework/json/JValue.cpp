#include "framework/json/JValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/Decimal.h"
#include "framework/json/JsonWriter.h"

namespace yondo {

// [SECTION] Number text

std::string FormatFloating(double value, int digits, bool jsonForm) {
    if (std::isnan(value)) return jsonForm ? "null" : "NaN";
    if (std::isinf(value)) return jsonForm ? "null" : (value > 0 ? "Infinity" : "-Infinity");
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, digits);
    // Next to the largest double, rounding to 15 digits goes past it
    // (1.7976931348623157E+308 becomes 1.79769313486232E+308), which no reader
    // can take back; such a value keeps the digits it needs to stay finite.
    double back = 0;
    if (std::abs(value) > 1e308 &&
        std::from_chars(buffer, result.ptr, back).ec == std::errc::result_out_of_range) {
        result =
            std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 17);
    }
    std::string text(buffer, result.ptr);
    // to_chars gives "1e+39"; the game's text form is "1E+39" with at least
    // two exponent digits, which to_chars already guarantees.
    bool hasPoint = false;
    bool hasExponent = false;
    for (char& c : text) {
        if (c == 'e') {
            c = 'E';
            hasExponent = true;
        } else if (c == '.') {
            hasPoint = true;
        }
    }
    if (jsonForm && !hasPoint && !hasExponent) text += ".0";
    return text;
}

namespace {

template <class T>
std::string NumberText(T value) {
    if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else {
        return FormatFloating(value, std::is_same_v<T, float> ? 7 : 15, false);
    }
}

// Floating payloads compare as the original runtime did: NaN equals NaN and
// 0.0 equals -0.0.
template <class T>
bool SamePayload(T a, T b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else {
        return a == b;
    }
}

template <class T>
size_t PayloadHash(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(value)) return 0x7FC00000u;
        if (value == 0) return 0;
    }
    return std::hash<T>()(value);
}

template <class I>
bool ParseInteger(std::string_view text, I& out) {
    std::optional<I> value = engine::ParseDecimal<I>(engine::TrimBlanks(text));
    if (value) out = *value;
    return value.has_value();
}

// A sign, digits with "," group separators, a decimal point and an exponent.
template <class F>
bool ParseFloating(std::string_view text, F& out) {
    text = engine::TrimBlanks(text);
    if (text.size() >= 2 && text[0] == '+' && text[1] == '-') return false;
    std::string clean;
    clean.reserve(text.size());
    bool sawDigit = false;
    bool inIntegerPart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+' && i == 0) continue;  // from_chars takes no leading plus
        if (c == ',') {
            if (inIntegerPart && sawDigit) continue;
            return false;
        }
        if (c == '.' || c == 'e' || c == 'E') inIntegerPart = false;
        if (c >= '0' && c <= '9') sawDigit = true;
        clean += c;
    }
    if (clean.empty() || !sawDigit) return false;
    auto result = std::from_chars(clean.data(), clean.data() + clean.size(), out);
    return result.ec == std::errc() && result.ptr == clean.data() + clean.size();
}

}  // namespace

// [SECTION] JBool

void JBool::Write(JsonWriter& writer) const {
    writer.Write(value_);
}

bool JBool::Equals(const JToken& other) const {
    auto* b = dynamic_cast<const JBool*>(&other);
    return b && b->value_ == value_;
}

// [SECTION] Numbers

template <class T>
std::string JNumber<T>::ToString() const {
    return NumberText(value_);
}

template <class T>
void JNumber<T>::Write(JsonWriter& writer) const {
    writer.Write(value_);
}

template <class T>
bool JNumber<T>::Equals(const JToken& other) const {
    if (this == &other) return true;
    auto* n = dynamic_cast<const JNumber<T>*>(&other);
    return n && SamePayload(n->value_, value_);
}

template <class T>
size_t JNumber<T>::Hash() const {
    return PayloadHash(value_);
}

template class JNumber<int32_t>;
template class JNumber<int64_t>;
template class JNumber<float>;
template class JNumber<double>;

// [SECTION] JString

JBox JString::Value() const {
    if (absent_) return {};
    return value_;
}

std::optional<std::string> JString::GetString() const {
    if (absent_) return std::nullopt;
    return value_;
}

bool JString::OptBool(bool def) const {
    std::string_view text = engine::TrimBlanks(value_);
    auto same = [&](const char* word) {
        size_t n = std::strlen(word);
        if (text.size() != n) return false;
        for (size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        }
        return true;
    };
    if (same("true")) return true;
    if (same("false")) return false;
    return def;
}

int32_t JString::OptInt(int32_t def) const {
    int32_t v;
    return ParseInteger(value_, v) ? v : def;
}

int64_t JString::OptLong(int64_t def) const {
    int64_t v;
    return ParseInteger(value_, v) ? v : def;
}

float JString::OptFloat(float def) const {
    float v;
    return ParseFloating(value_, v) ? v : def;
}

double JString::OptDouble(double def) const {
    double v;
    return ParseFloating(value_, v) ? v : def;
}

JPtr<JToken> JString::Copy() const {
    return JPtr<JString>(new JString(value_, absent_));
}

void JString::Write(JsonWriter& writer) const {
    if (absent_) {
        writer.WriteNull();
    } else {
        writer.Write(std::string_view(value_));
    }
}

bool JString::Equals(const JToken& other) const {
    if (this == &other) return true;
    auto* s = dynamic_cast<const JString*>(&other);
    return s && s->absent_ == absent_ && s->value_ == value_;
}

size_t JString::Hash() const {
    return std::hash<std::string>()(value_);
}

// [SECTION] JNull and JNone

void JNull::Write(JsonWriter& writer) const {
    writer.WriteNull();
}
void JNone::Write(JsonWriter& writer) const {
    writer.WriteNull();
}

JPtr<JNone> JNone::New(std::string_view name) {
    JPtr<JNone> none = New();
    none->SetName(name);
    return none;
}

}  // namespace yondo
