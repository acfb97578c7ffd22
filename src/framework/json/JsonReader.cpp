// The JSON reader's code, in this order:
//   [SECTION] Errors
//   [SECTION] Blanks and comments
//   [SECTION] Tokens

#include "framework/json/JsonReader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/Utf8.h"
#include "framework/json/JDecimalScale.h"

namespace yondo {

namespace {

enum : uint8_t { PLAIN = 0, QUOTE = 1, BACKSLASH = 2, CONTROL = 3, HIGH = 4 };

// What a byte inside a string needs: nothing, the end check, an escape, an
// error, or UTF-8 validation.
struct StringTable {
    uint8_t kind[256] = {};
    constexpr StringTable() {
        for (int c = 0; c < 0x20; ++c) kind[c] = CONTROL;
        for (int c = 0x80; c < 256; ++c) kind[c] = HIGH;
        kind[static_cast<int>('"')] = QUOTE;
        kind[static_cast<int>('\'')] = QUOTE;
        kind[static_cast<int>('\\')] = BACKSLASH;
    }
};
constexpr StringTable STRING_BYTES;

// The bytes of w that may need attention inside a string (a quote, a
// backslash, a control character, a non-ASCII byte), each as its top bit.
// Bytes above a flagged one may be flagged falsely, the lowest never is.
inline uint64_t SpecialBytes(uint64_t w) {
    constexpr uint64_t ONES = 0x0101010101010101ull;
    constexpr uint64_t HIGHS = 0x8080808080808080ull;
    auto zeroByte = [](uint64_t v) { return (v - ONES) & ~v & HIGHS; };
    uint64_t quote = zeroByte(w ^ (ONES * '"'));
    uint64_t apostrophe = zeroByte(w ^ (ONES * '\''));
    uint64_t backslash = zeroByte(w ^ (ONES * '\\'));
    uint64_t control = (w - ONES * 0x20) & ~w & HIGHS;
    return quote | apostrophe | backslash | control | (w & HIGHS);
}

#if defined(__SSE2__)
// SpecialBytes for sixteen bytes, one bit each: a signed compare finds the
// control characters and the non-ASCII bytes at once.
inline unsigned SpecialBytes16(__m128i v) {
    __m128i low = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
    __m128i quote =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\'')));
    __m128i backslash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(low, _mm_or_si128(quote, backslash))));
}
#endif

// The first byte from p on that is not PLAIN, or end.
inline const char* SkipPlain(const char* p, const char* end) {
#if defined(__SSE2__)
    while (end - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (unsigned special = SpecialBytes16(v)) return p + std::countr_zero(special);
        p += 16;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        while (end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            if (uint64_t special = SpecialBytes(w)) return p + (std::countr_zero(special) >> 3);
            p += 8;
        }
    }
    while (p < end && STRING_BYTES.kind[static_cast<unsigned char>(*p)] == PLAIN) ++p;
    return p;
}

// For each lead byte: the bytes of its character (0: no lead byte) and the
// range its second byte must fall in, which rules out overlong forms,
// surrogates and code points past U+10FFFF.
struct LeadTable {
    uint8_t length[256] = {};
    uint8_t low[256] = {};
    uint8_t high[256] = {};
    constexpr LeadTable() {
        for (int c = 0; c < 256; ++c) {
            length[c] = c >= 0xC2 && c <= 0xDF   ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4
                                                 : 0;
            low[c] = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
            high[c] = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
        }
    }
};
constexpr LeadTable LEADS;

// The length of the well-formed character at p (not ASCII), or 0, as
// Utf8CharLength, but with one branch-free test of the four bytes at p (all
// readable): the length dispatch of a text of many languages is hard to guess.
inline size_t QuickCharLength(const char* p) {
    uint32_t bytes;
    std::memcpy(&bytes, p, 4);
    uint32_t c = bytes & 0xFF, b1 = bytes >> 8 & 0xFF;
    uint32_t length = LEADS.length[c];
    uint32_t tail = static_cast<uint32_t>((uint64_t{1} << (8 * length)) - 1) & 0xC0C0C000u;
    bool valid =
        ((bytes & tail) == (0x80808000u & tail)) & (b1 >= LEADS.low[c]) & (b1 <= LEADS.high[c]);
    return valid ? length : 0;
}

bool IsBlank(char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Code points as UTF-8; a lone surrogate (from a \u escape) keeps its
// three-byte form so writing the string gives the same escape back.
char* PutCodePoint(char* o, uint32_t cp) {
    if (cp < 0x80) {
        *o++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *o++ = static_cast<char>(0xC0 | (cp >> 6));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *o++ = static_cast<char>(0xE0 | (cp >> 12));
        *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *o++ = static_cast<char>(0xF0 | (cp >> 18));
        *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return o;
}

// Hex digit values, -1 for every other byte: a lookup, as digits and letters
// mix at random in escapes.
struct HexTable {
    int8_t value[256] = {};
    constexpr HexTable() {
        for (int c = 0; c < 256; ++c) value[c] = -1;
        for (int c = 0; c < 10; ++c) value['0' + c] = static_cast<int8_t>(c);
        for (int c = 0; c < 6; ++c) {
            value['a' + c] = static_cast<int8_t>(10 + c);
            value['A' + c] = static_cast<int8_t>(10 + c);
        }
    }
};
constexpr HexTable HEX_DIGITS;

// What the character after a backslash stands for, 0 when it is no
// one-character escape.
struct SimpleEscapes {
    uint8_t value[256] = {};
    constexpr SimpleEscapes() {
        for (char c : {'"', '\'', '/', '\\'}) value[static_cast<int>(c)] = static_cast<uint8_t>(c);
        value[static_cast<int>('b')] = '\b';
        value[static_cast<int>('f')] = '\f';
        value[static_cast<int>('n')] = '\n';
        value[static_cast<int>('r')] = '\r';
        value[static_cast<int>('t')] = '\t';
    }
};
constexpr SimpleEscapes SIMPLE_ESCAPES;

int HexValue(char c) {
    return HEX_DIGITS.value[static_cast<unsigned char>(c)];
}

}  // namespace

JsonReader::JsonReader(std::string_view text)
    : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

JsonReader::JsonReader(std::istream& stream)
    : owned_(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()),
      begin_(owned_.data()),
      p_(owned_.data()),
      end_(owned_.data() + owned_.size()) {}

JBox JsonReader::Value() const {
    switch (token_) {
        case JsonToken::PropertyName:
        case JsonToken::String:
            return std::string(string_);
        case JsonToken::Int:
            return IntValue();
        case JsonToken::Long:
            return long_;
        case JsonToken::Float:
            return float_;
        case JsonToken::Double:
            return double_;
        case JsonToken::Boolean:
            return bool_;
        default:
            return {};
    }
}

// [SECTION] Errors

void JsonReader::FailChar(const char* at) const {
    std::string shown;
    auto* u = reinterpret_cast<const unsigned char*>(at);
    if (*u < 0x80) {
        shown.assign(at, 1);
    } else if (size_t n = engine::Utf8CharLength(u, reinterpret_cast<const unsigned char*>(end_))) {
        shown.assign(at, n);
    } else {
        shown = "\xEF\xBF\xBD";
    }
    throw JsonException("Invalid character '" + shown + "' in input string");
}

void JsonReader::FailToken(const char* begin, const char* end) const {
    // Long strings are cut so the message stays one readable line.
    constexpr size_t SHOWN = 40;
    std::string shown(begin, std::min<size_t>(end - begin, SHOWN));
    if (static_cast<size_t>(end - begin) > SHOWN) shown += "...";
    throw JsonException("Invalid token '" + shown + "' in input string");
}

void JsonReader::FailEnd() const {
    throw JsonException("Input doesn't evaluate to proper JSON text");
}

// [SECTION] Blanks and comments

void JsonReader::SkipBlankSlowly() {
    for (;;) {
        while (p_ < end_ && IsBlank(*p_)) ++p_;
        if (p_ == end_ || *p_ != '/') return;
        if (!allowComments_) FailChar(p_);
        if (p_ + 1 == end_) FailEnd();
        if (p_[1] == '/') {
            p_ += 2;
            while (p_ < end_ && *p_ != '\n') ++p_;
        } else if (p_[1] == '*') {
            p_ += 2;
            for (;;) {
                if (end_ - p_ < 2) FailEnd();
                if (p_[0] == '*' && p_[1] == '/') break;
                ++p_;
            }
            p_ += 2;
        } else {
            FailChar(p_ + 1);
        }
    }
}

// [SECTION] Tokens

void JsonReader::Open(bool isObject, const char* at) {
    if (stack_.size() >= MAX_DEPTH) {
        throw JsonException("Input nests deeper than " + std::to_string(MAX_DEPTH) + " levels");
    }
    stack_.push_back(isObject);
    ++p_;
    token_ = isObject ? JsonToken::ObjectStart : JsonToken::ArrayStart;
    expect_ = isObject ? Expect::FirstKey : Expect::FirstElement;
    (void)at;
}

void JsonReader::Close(bool isObject, const char* at) {
    (void)at;
    stack_.pop_back();
    ++p_;
    token_ = isObject ? JsonToken::ObjectEnd : JsonToken::ArrayEnd;
    expect_ = Expect::AfterValue;
    if (stack_.empty()) endOfJson_ = true;
}

void JsonReader::AfterScalar() {
    expect_ = Expect::AfterValue;
}

bool JsonReader::Read() {
    if (endOfJson_ || endOfInput_) {
        token_ = JsonToken::None;
        return false;
    }
    for (;;) {
        SkipBlank();
        if (p_ == end_) {
            if (expect_ != Expect::Root) FailEnd();
            endOfInput_ = true;
            token_ = JsonToken::None;
            return false;
        }
        const char c = *p_;
        switch (expect_) {
            case Expect::AfterValue:
                if (c == ',') {
                    ++p_;
                    expect_ = stack_.back() ? Expect::Key : Expect::Value;
                    continue;
                }
                if (c == (stack_.back() ? '}' : ']')) {
                    Close(stack_.back(), p_);
                    return true;
                }
                break;
            case Expect::FirstKey:
            case Expect::Key:
                if (c == '}' && expect_ == Expect::FirstKey) {
                    Close(true, p_);
                    return true;
                }
                if (c == '"' || (c == '\'' && allowSingleQuotes_)) {
                    LexString(c);
                    token_ = JsonToken::PropertyName;
                    SkipBlank();
                    if (p_ == end_) FailEnd();
                    if (*p_ != ':') {
                        if (*p_ == ',' || *p_ == '}' || *p_ == ']' || *p_ == '{' || *p_ == '[')
                            FailToken(p_, p_ + 1);
                        FailChar(p_);
                    }
                    ++p_;
                    expect_ = Expect::Value;
                    return true;
                }
                break;
            case Expect::FirstElement:
                if (c == ']') {
                    Close(false, p_);
                    return true;
                }
                [[fallthrough]];
            case Expect::Value:
            case Expect::Root:
                if (c == '{') {
                    Open(true, p_);
                    return true;
                }
                if (c == '[') {
                    Open(false, p_);
                    return true;
                }
                if (expect_ == Expect::Root) break;
                if (c == '"' || (c == '\'' && allowSingleQuotes_)) {
                    LexString(c);
                    token_ = JsonToken::String;
                    AfterScalar();
                    return true;
                }
                if (c == '-' || IsDigit(c)) {
                    LexNumber();
                    AfterScalar();
                    return true;
                }
                if (c == 't') {
                    LexLiteral("true", 4);
                    token_ = JsonToken::Boolean;
                    bool_ = true;
                    AfterScalar();
                    return true;
                }
                if (c == 'f') {
                    LexLiteral("false", 5);
                    token_ = JsonToken::Boolean;
                    bool_ = false;
                    AfterScalar();
                    return true;
                }
                if (c == 'n') {
                    LexLiteral("null", 4);
                    token_ = JsonToken::Null;
                    AfterScalar();
                    return true;
                }
                break;
        }
        // Not allowed here: name the token when it is one, else the character.
        const char* start = p_;
        if (c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':')
            FailToken(start, start + 1);
        if (c == '"' || (c == '\'' && allowSingleQuotes_)) {
            LexString(c);
            FailToken(start, p_);
        }
        if (c == '-' || IsDigit(c)) {
            LexNumber();
            FailToken(start, p_);
        }
        if (c == 't' || c == 'f' || c == 'n') {
            if (c == 't') LexLiteral("true", 4);
            if (c == 'f') LexLiteral("false", 5);
            if (c == 'n') LexLiteral("null", 4);
            FailToken(start, p_);
        }
        FailChar(start);
    }
}

void JsonReader::LexLiteral(const char* word, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (p_ == end_) FailEnd();
        if (*p_ != word[i]) FailChar(p_);
        ++p_;
    }
}

void JsonReader::LexString(char quote) {
    ++p_;
    const char* start = p_;
    // Fast path: no escapes and well-formed UTF-8, so the value is a view of
    // the input.
    const char* p = p_;
    for (;;) {
        p = SkipPlain(p, end_);
        if (p == end_) FailEnd();
        uint8_t kind = STRING_BYTES.kind[static_cast<unsigned char>(*p)];
        if (kind == QUOTE) {
            if (*p == quote) {
                string_ = std::string_view(start, p - start);
                p_ = p + 1;
                return;
            }
            ++p;
            continue;
        }
        if (kind == HIGH) {
            size_t n = end_ - p >= 4 ? QuickCharLength(p) : 0;
            if (n != 0) {
                p += n;
                continue;
            }
            n = engine::Utf8CharLength(reinterpret_cast<const unsigned char*>(p),
                                       reinterpret_cast<const unsigned char*>(end_));
            if (n != 0) {
                p += n;
                continue;
            }
        }
        if (kind == CONTROL) FailChar(p);
        break;  // an escape or a malformed byte: decode into scratch_
    }
    // Slow path: decode into scratch_. Its size only grows (it is reused
    // from string to string), so room is made without zero-filling each
    // time, and plain bytes are copied eight at a time as they are scanned.
    size_t prefix = static_cast<size_t>(p - start);
    if (scratch_.size() < prefix + 64) scratch_.resize(std::max(prefix + 64, scratch_.size() * 2));
    char* base = scratch_.data();
    char* limit = base + scratch_.size();
    std::memcpy(base, start, prefix);
    char* o = base + prefix;
    auto room = [&](size_t need) {
        if (static_cast<size_t>(limit - o) >= need) return;
        size_t at = static_cast<size_t>(o - base);
        scratch_.resize(std::max(scratch_.size() * 2, at + need));
        base = scratch_.data();
        limit = base + scratch_.size();
        o = base + at;
    };
    const char* const end = end_;
    for (;;) {
        bool found = false;
#if defined(__SSE2__)
        // Sixteen bytes at a time, stored as they are: the plain ones stay,
        // the rest is overwritten.
        while (end - p >= 16) {
            room(16);
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            if (unsigned special = SpecialBytes16(v)) {
                size_t plain = static_cast<size_t>(std::countr_zero(special));
                p += plain;
                o += plain;
                found = true;
                break;
            }
            p += 16;
            o += 16;
        }
#endif
        if constexpr (std::endian::native == std::endian::little) {
            while (!found && end - p >= 8) {
                room(8);
                uint64_t w;
                std::memcpy(&w, p, 8);
                std::memcpy(o, &w, 8);  // the plain ones stay, the rest is overwritten
                if (uint64_t special = SpecialBytes(w)) {
                    size_t plain = static_cast<size_t>(std::countr_zero(special) >> 3);
                    p += plain;
                    o += plain;
                    break;
                }
                p += 8;
                o += 8;
            }
        }
        while (p < end && STRING_BYTES.kind[static_cast<unsigned char>(*p)] == PLAIN) {
            room(1);
            *o++ = *p++;
        }
        if (p == end) {
            p_ = p;
            FailEnd();
        }
        room(8);
        const char c = *p;
        switch (STRING_BYTES.kind[static_cast<unsigned char>(c)]) {
            case QUOTE:
                ++p;
                if (c == quote) {
                    p_ = p;
                    string_ = std::string_view(base, static_cast<size_t>(o - base));
                    return;
                }
                *o++ = c;
                continue;
            case CONTROL:
                p_ = p;
                FailChar(p);
            case HIGH:
                if (end - p >= 4) {
                    // Four bytes stored whatever the length: room(8) made room.
                    size_t n = QuickCharLength(p);
                    std::memcpy(o, p, 4);
                    if (n != 0) {
                        o += n;
                        p += n;
                        continue;
                    }
                }
                if (size_t n =
                        engine::Utf8CharLength(reinterpret_cast<const unsigned char*>(p),
                                               reinterpret_cast<const unsigned char*>(end))) {
                    std::memcpy(o, p, n);
                    o += n;
                    p += n;
                } else {
                    // Malformed UTF-8 is kept readable as the replacement character.
                    std::memcpy(o, "\xEF\xBF\xBD", 3);
                    o += 3;
                    ++p;
                }
                continue;
            default:
                break;
        }
        // A backslash: one escape, or a surrogate pair of two. The
        // one-character escapes are kept here, without the call.
        if (end - p >= 2) {
            if (uint8_t simple = SIMPLE_ESCAPES.value[static_cast<unsigned char>(p[1])]) {
                *o++ = static_cast<char>(simple);
                p += 2;
                continue;
            }
        }
        p_ = p;
        uint32_t unit = Escape();
        if (unit >= 0xD800 && unit <= 0xDBFF && end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') {
            // A high half joins a low half escaped right after it; anything
            // else leaves it alone, kept in its three-byte form.
            const char* after = p_;
            uint32_t low = Escape();
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            } else {
                p_ = after;
            }
        }
        o = PutCodePoint(o, unit);
        p = p_;
    }
}

// Reads the escape at p_ (a backslash) and returns its code unit; p_ ends
// after it.
uint32_t JsonReader::Escape() {
    if (++p_ == end_) FailEnd();
    char e = *p_++;
    // A table rather than a switch: the jump of a switch on escapes that come
    // in no order is seldom guessed.
    if (uint8_t simple = SIMPLE_ESCAPES.value[static_cast<unsigned char>(e)]) return simple;
    if (e != 'u') FailChar(p_ - 1);
    uint32_t unit = 0;
    if (end_ - p_ >= 4) {
        // Four digits at once; a bad one is found again below.
        int h0 = HexValue(p_[0]), h1 = HexValue(p_[1]);
        int h2 = HexValue(p_[2]), h3 = HexValue(p_[3]);
        if ((h0 | h1 | h2 | h3) >= 0) {
            p_ += 4;
            return static_cast<uint32_t>(h0 << 12 | h1 << 8 | h2 << 4 | h3);
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (p_ == end_) FailEnd();
        int h = HexValue(*p_);
        if (h < 0) FailChar(p_);
        unit = unit * 16 + static_cast<uint32_t>(h);
        ++p_;
    }
    return unit;
}

namespace {

// The float nearest to digits * 10^exponent (digits: the first 19 significant
// digits of the literal, the rest dropped), or false when the quick
// arithmetic cannot be sure of it. Double arithmetic gets within a few units
// of its last place; the float is certain unless that lands next to a point
// halfway between two floats, or near the ends of the normal float range,
// where the exact reader decides.
bool QuickFloat(uint64_t digits, int exponent, bool negative, float& out) {
    if (digits == 0) {
        out = negative ? -0.0f : 0.0f;
        return true;
    }
    if (exponent < -22 - 22 || exponent > 22 + 16) return false;
    double d = jdecimal::ScaleByPowerOfTen(static_cast<double>(digits), exponent);
    if (!(d >= 1.2e-38 && d <= 3.4e38)) return false;
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof(bits));
    // The 29 bits of a double below a float's last place: 1 << 28 is halfway.
    constexpr uint64_t BELOW = (uint64_t{1} << 29) - 1;
    constexpr int64_t HALF = int64_t{1} << 28;
    int64_t fromHalf = static_cast<int64_t>(bits & BELOW) - HALF;
    if (fromHalf > -64 && fromHalf < 64) return false;
    out = static_cast<float>(negative ? -d : d);
    return true;
}

// Eight ASCII digits at p as their value, or false when one of the bytes is
// no digit.
inline bool EightDigits(const char* p, uint64_t& value) {
    if constexpr (std::endian::native != std::endian::little) return false;
    uint64_t w;
    std::memcpy(&w, p, sizeof(w));
    constexpr uint64_t HIGH_NIBBLES = 0xF0F0F0F0F0F0F0F0ull;
    if (((w & HIGH_NIBBLES) | (((w + 0x0606060606060606ull) & HIGH_NIBBLES) >> 4)) !=
        0x3333333333333333ull)
        return false;
    // Little-endian: the first digit is the lowest byte. Pairs, then fours,
    // then all eight.
    w = ((w & 0x0F0F0F0F0F0F0F0Full) * 2561) >> 8;
    w = ((w & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
    value = static_cast<uint32_t>(((w & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32);
    return true;
}

}  // namespace

void JsonReader::LexNumber() {
    const char* p = p_;
    const char* const start = p;
    const char* const end = end_;
    // Every failure leaves p_ at the offending character first.
    auto failChar = [&](const char* at) {
        p_ = at;
        FailChar(at);
    };
    auto failEnd = [&] {
        p_ = end;
        FailEnd();
    };
    bool negative = false;
    if (*p == '-') {
        negative = true;
        if (++p == end) failEnd();
    }
    // The first 19 significant digits, and how far the point stands from
    // their end (for the floating forms).
    uint64_t magnitude = 0;
    int digits = 0;
    int shift = 0;
    if (*p == '0') {
        ++p;
        if (p < end && IsDigit(*p)) failChar(p);
    } else if (IsDigit(*p)) {
        uint64_t eight;
        while (digits <= 11 && end - p >= 8 && EightDigits(p, eight)) {
            magnitude = magnitude * 100000000 + eight;
            digits += 8;
            p += 8;
        }
        while (p < end && IsDigit(*p)) {
            if (digits < 19) {
                magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
            } else {
                ++shift;
            }
            ++digits;
            ++p;
        }
    } else {
        failChar(p);
    }
    bool floating = false;
    if (p < end && *p == '.') {
        floating = true;
        if (++p == end) failEnd();
        if (!IsDigit(*p)) failChar(p);
        if (digits == 0) {
            while (p < end && *p == '0') {
                if (shift > -100000) --shift;
                ++p;
            }
        }
        uint64_t eight;
        while (digits <= 11 && end - p >= 8 && EightDigits(p, eight)) {
            magnitude = magnitude * 100000000 + eight;
            digits += 8;
            shift -= 8;
            p += 8;
        }
        while (p < end && IsDigit(*p)) {
            if (digits < 19) {
                magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
                ++digits;
                --shift;
            }
            ++p;
        }
    }
    int exponent = 0;
    bool exponentFits = true;
    if (p < end && (*p == 'e' || *p == 'E')) {
        floating = true;
        if (++p == end) failEnd();
        bool negativeExponent = false;
        if (*p == '+' || *p == '-') {
            negativeExponent = *p == '-';
            if (++p == end) failEnd();
        }
        if (!IsDigit(*p)) failChar(p);
        while (p < end && IsDigit(*p)) {
            if (exponent < 100000) {
                exponent = exponent * 10 + (*p - '0');
            } else {
                exponentFits = false;
            }
            ++p;
        }
        if (negativeExponent) exponent = -exponent;
    }
    p_ = p;
    if (floating) {
        // A float when it keeps its value as a normal float: overflow,
        // underflow to zero and the subnormal range (where a float keeps only
        // a few bits of the value) make it a double. Digits beyond a float's
        // precision are dropped.
        if (exponentFits && QuickFloat(magnitude, exponent + shift, negative, float_)) {
            token_ = JsonToken::Float;
            return;
        }
        auto asFloat = std::from_chars(start, p, float_);
        if (asFloat.ec == std::errc() &&
            (float_ == 0 || std::abs(float_) >= std::numeric_limits<float>::min())) {
            token_ = JsonToken::Float;
            return;
        }
        auto asDouble = std::from_chars(start, p, double_);
        if (asDouble.ec == std::errc()) {
            token_ = JsonToken::Double;
            return;
        }
        FailToken(start, p);
    }
    if (digits <= 18) {
        long_ = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    } else {
        auto asLong = std::from_chars(start, p, long_);
        // Integers past 64 bits have no node; refuse them rather than round.
        if (asLong.ec != std::errc()) FailToken(start, p);
    }
    token_ = (long_ >= INT32_MIN && long_ <= INT32_MAX) ? JsonToken::Int : JsonToken::Long;
}

void JsonReader::SkipValue() {
    if (token_ != JsonToken::ObjectStart && token_ != JsonToken::ArrayStart) return;
    int depth = Depth();
    while (Read()) {
        if ((token_ == JsonToken::ObjectEnd || token_ == JsonToken::ArrayEnd) && Depth() < depth)
            return;
    }
}

}  // namespace yondo
