#include "framework/json/JValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/Decimal.h"
#include "framework/json/JDecimalScale.h"
#include "framework/json/JsonWriter.h"

namespace yondo {

// [SECTION] Number text

namespace {

// General format ("%.*G") the exact way: through the decimal conversion at
// the asked precision. Kept for the values the quick path cannot settle.
char* FormatGeneralExactly(char* out, char* limit, double value, int digits) {
    char* end = std::to_chars(out, limit, value, std::chars_format::general, digits).ptr;
    for (char* c = out; c != end; ++c) {
        if (*c == 'e') *c = 'E';
    }
    return end;
}

// Writes n digits d (no trailing zeros, n >= 1) whose first stands for
// 10^exponent as the general format at the given precision does: plain when
// -4 <= exponent < digits, else one digit, the point and the rest, E, a sign
// and at least two exponent digits.
// jsonForm adds ".0" to a whole number written plainly.
char* LayOut(char* o, bool negative, const char* d, int n, int exponent, int digits,
             bool jsonForm) {
    if (negative) *o++ = '-';
    if (exponent < -4 || exponent >= digits) {
        *o++ = d[0];
        if (n > 1) {
            *o++ = '.';
            for (int i = 1; i < n; ++i) *o++ = d[i];
        }
        *o++ = 'E';
        *o++ = exponent < 0 ? '-' : '+';
        int e = exponent < 0 ? -exponent : exponent;
        if (e >= 100) *o++ = static_cast<char>('0' + e / 100);
        *o++ = static_cast<char>('0' + e / 10 % 10);
        *o++ = static_cast<char>('0' + e % 10);
    } else if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i) *o++ = i < n ? d[i] : '0';
        if (n > exponent + 1) {
            *o++ = '.';
            for (int i = exponent + 1; i < n; ++i) *o++ = d[i];
        } else if (jsonForm) {
            *o++ = '.';
            *o++ = '0';
        }
    } else {
        *o++ = '0';
        *o++ = '.';
        for (int i = -1; i > exponent; --i) *o++ = '0';
        for (int i = 0; i < n; ++i) *o++ = d[i];
    }
    return o;
}

// Up to 7 digits by plain double arithmetic: the value scaled to
// [10^(digits-1), 10^digits) is within a few units of 10^-9 of the exact
// product, so rounding it to an integer is certain unless it lies next to a
// half. Returns nullptr there (and for magnitudes needing more scaling).
char* FormatGeneralScaled(char* out, double value, int digits, bool jsonForm) {
    double a = std::abs(value);
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof(bits));
    int binary = static_cast<int>(bits >> 52) - 1023;  // a is normal: 2^binary <= a
    // floor(log10(a)), off by one at most, then put right against 10^x.
    int x = (binary * 78913) >> 18;
    int k = digits - 1 - x;
    if (k < -60 || k > 60) return nullptr;
    double scaled = jdecimal::ScaleByPowerOfTen(a, k);
    const double low = jdecimal::POWERS_OF_TEN[digits - 1];
    if (scaled >= low * 10) {
        ++x;
        scaled = jdecimal::ScaleByPowerOfTen(a, k - 1);
    } else if (scaled < low) {
        --x;
        scaled = jdecimal::ScaleByPowerOfTen(a, k + 1);
    }
    double whole = static_cast<double>(static_cast<uint32_t>(scaled));
    double fraction = scaled - whole;
    if (std::abs(fraction - 0.5) < 1e-6) return nullptr;
    auto r = static_cast<uint32_t>(whole) + (fraction > 0.5 ? 1 : 0);
    if (r >= static_cast<uint32_t>(low * 10)) {
        r /= 10;
        ++x;
    }
    char d[8];
    for (int i = digits - 1; i >= 0; --i) {
        d[i] = static_cast<char>('0' + r % 10);
        r /= 10;
    }
    int n = digits;
    while (n > 1 && d[n - 1] == '0') --n;
    return LayOut(out, value < 0, d, n, x, digits, jsonForm);
}

// The same text from the shortest digits that read back as the value. When
// those have no more digits than asked they are the nearest ones at that
// precision too, as long as the decimal step at that precision is wider than
// the gap between doubles (true for every normal double and up to 15
// digits); when they have more, rounding them gives the nearest ones unless
// they stop exactly at a halfway digit. Returns nullptr for the values it
// cannot settle (subnormals, halfway digits).
char* FormatGeneralQuickly(char* out, double value, int digits, bool jsonForm) {
    if (value == 0) {
        if (std::signbit(value)) *out++ = '-';
        *out++ = '0';
        if (jsonForm) {
            *out++ = '.';
            *out++ = '0';
        }
        return out;
    }
    if (digits < 1 || digits > 15 || !(std::abs(value) >= std::numeric_limits<double>::min()))
        return nullptr;
    if (digits <= 7) return FormatGeneralScaled(out, value, digits, jsonForm);
    char shortest[40];
    char* end =
        std::to_chars(shortest, shortest + sizeof(shortest), value, std::chars_format::scientific)
            .ptr;
    // shortest is "-d.ddde-XX": collect the digits and the exponent.
    const char* p = shortest;
    bool negative = *p == '-';
    if (negative) ++p;
    char d[24];
    int n = 0;
    for (; *p != 'e'; ++p) {
        if (*p != '.') d[n++] = *p;
    }
    ++p;
    bool negativeExponent = *p == '-';
    int exponent = 0;
    for (++p; p != end; ++p) exponent = exponent * 10 + (*p - '0');
    if (negativeExponent) exponent = -exponent;
    if (n > digits) {
        char next = d[digits];
        if (next == '5' && n == digits + 1) return nullptr;  // halfway: the exact digits decide
        n = digits;
        if (next >= '5') {
            int i = n - 1;
            while (i >= 0 && d[i] == '9') --i;
            if (i < 0) {
                d[0] = '1';
                n = 1;
                ++exponent;
            } else {
                ++d[i];
                n = i + 1;
            }
        }
    }
    while (n > 1 && d[n - 1] == '0') --n;
    return LayOut(out, negative, d, n, exponent, digits, jsonForm);
}

}  // namespace

char* FormatFloatingTo(char* out, double value, int digits, bool jsonForm) {
    auto put = [&](std::string_view text) { return std::copy(text.begin(), text.end(), out); };
    if (std::isnan(value)) return put(jsonForm ? "null" : "NaN");
    if (std::isinf(value)) return put(jsonForm ? "null" : (value > 0 ? "Infinity" : "-Infinity"));
    if (std::abs(value) <= 1e308) {
        if (char* end = FormatGeneralQuickly(out, value, digits, jsonForm)) return end;
    }
    char* limit = out + FLOATING_TEXT_MAX;
    char* end = FormatGeneralExactly(out, limit, value, digits);
    // Next to the largest double, rounding to 15 digits goes past it
    // (1.7976931348623157E+308 becomes 1.79769313486232E+308), which no reader
    // can take back; such a value keeps the digits it needs to stay finite.
    double back = 0;
    if (std::abs(value) > 1e308 &&
        std::from_chars(out, end, back).ec == std::errc::result_out_of_range) {
        end = FormatGeneralExactly(out, limit, value, 17);
    }
    if (jsonForm && std::find_if(out, end, [](char c) { return c == '.' || c == 'E'; }) == end) {
        *end++ = '.';
        *end++ = '0';
    }
    return end;
}

std::string FormatFloating(double value, int digits, bool jsonForm) {
    char buffer[FLOATING_TEXT_MAX + 2];
    return std::string(buffer, FormatFloatingTo(buffer, value, digits, jsonForm));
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
    if (IsAbsent()) return {};
    return value_;
}

std::optional<std::string> JString::GetString() const {
    if (IsAbsent()) return std::nullopt;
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
    return JPtr<JString>(Make<JString>(true, value_, IsAbsent()));
}

void JString::Write(JsonWriter& writer) const {
    if (IsAbsent()) {
        writer.WriteNull();
    } else {
        writer.Write(std::string_view(value_));
    }
}

bool JString::Equals(const JToken& other) const {
    if (this == &other) return true;
    auto* s = dynamic_cast<const JString*>(&other);
    return s && s->IsAbsent() == IsAbsent() && s->value_ == value_;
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
