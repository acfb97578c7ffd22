#include "framework/json/JsonWriter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/json/JValue.h"
#include "framework/json/JsonException.h"

namespace yondo {

namespace {

// special: the byte needs an escape or UTF-8 decoding, else it stands for
// itself. letter: the second character of its two-character escape, if any.
struct EscapeTable {
    bool special[256] = {};
    char letter[256] = {};
    constexpr EscapeTable() {
        for (int c = 0; c < 256; ++c) special[c] = c < 0x20 || c >= 0x7F || c == '"' || c == '\\';
        letter[static_cast<int>('"')] = '"';
        letter[static_cast<int>('\\')] = '\\';
        letter[static_cast<int>('\b')] = 'b';
        letter[static_cast<int>('\t')] = 't';
        letter[static_cast<int>('\n')] = 'n';
        letter[static_cast<int>('\f')] = 'f';
        letter[static_cast<int>('\r')] = 'r';
    }
};
constexpr EscapeTable ESCAPES;

constexpr char HEX[] = "0123456789ABCDEF";

// Decodes one character of UTF-8 at s (lone surrogates written by the reader
// as three-byte forms included). Returns the bytes used, or 0 when the bytes
// are no character.
size_t DecodeUtf8(const unsigned char* s, const unsigned char* end, uint32_t& cp) {
    unsigned char c = s[0];
    auto cont = [&](size_t i) { return s + i < end && (s[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF && cont(1)) {
        cp = ((c & 0x1Fu) << 6) | (s[1] & 0x3Fu);
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
        cp = ((c & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
        return cp >= 0x800 ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
        cp = ((c & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
        return cp >= 0x10000 && cp <= 0x10FFFF ? 4 : 0;
    }
    return 0;
}

// What an ASCII byte that needs care becomes inside a string (a two-character
// escape or a \u00XX one), as eight bytes to store and the count that count.
struct AsciiForms {
    uint64_t text[128] = {};
    uint8_t size[128] = {};
    constexpr AsciiForms() {
        for (int c = 0; c < 128; ++c) {
            char form[8] = {static_cast<char>(c)};
            size[c] = 1;
            if (char letter = ESCAPES.letter[c]) {
                form[0] = '\\';
                form[1] = letter;
                size[c] = 2;
            } else if (ESCAPES.special[c]) {
                const char unit[] = {'\\', 'u', '0', '0', HEX[c >> 4], HEX[c & 15]};
                for (int i = 0; i < 6; ++i) form[i] = unit[i];
                size[c] = 6;
            }
            // In memory order, whatever the machine's byte order.
            for (int i = 0; i < 8; ++i) {
                int at = std::endian::native == std::endian::little ? 7 - i : i;
                text[c] = text[c] << 8 | static_cast<uint8_t>(form[at]);
            }
        }
    }
};
constexpr AsciiForms ASCII_FORMS;

// For each lead byte: the bytes of its character (0: no lead byte) and the
// range its second byte must fall in, which rules out overlong forms and code
// points past U+10FFFF (the three-byte forms of surrogates pass: the reader
// keeps a lone escaped one that way).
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
            high[c] = c == 0xF4 ? 0x8F : 0xBF;
        }
    }
};
constexpr LeadTable LEADS;

// DecodeUtf8 for four readable bytes at s, with no branch on the length: the
// characters of a text of many languages come in too irregular a mix of
// lengths for such branches to be guessed.
inline size_t QuickDecodeUtf8(const unsigned char* s, uint32_t& cp) {
    uint32_t bytes;
    std::memcpy(&bytes, s, 4);
    uint32_t c = bytes & 0xFF, b1 = bytes >> 8 & 0xFF;
    uint32_t length = LEADS.length[c];
    // The continuation bytes the length calls for, each 10xxxxxx.
    uint32_t tail = static_cast<uint32_t>((uint64_t{1} << (8 * length)) - 1) & 0xC0C0C000u;
    bool valid =
        ((bytes & tail) == (0x80808000u & tail)) & (b1 >= LEADS.low[c]) & (b1 <= LEADS.high[c]);
    uint32_t payload = (c & (0x7Fu >> length)) << 18 | (b1 & 0x3F) << 12 |
                       (bytes >> 16 & 0x3F) << 6 | (bytes >> 24 & 0x3F);
    cp = payload >> (6 * (4 - length));
    return valid ? length : 0;
}

// The bytes of w that are no printable ASCII or are a quote or a backslash,
// each as its top bit (the lowest flagged byte is always a true one).
inline uint64_t EscapeBytes(uint64_t w) {
    constexpr uint64_t ONES = 0x0101010101010101ull;
    constexpr uint64_t HIGHS = 0x8080808080808080ull;
    auto zeroByte = [](uint64_t v) { return (v - ONES) & ~v & HIGHS; };
    uint64_t quote = zeroByte(w ^ (ONES * '"'));
    uint64_t backslash = zeroByte(w ^ (ONES * '\\'));
    uint64_t control = (w - ONES * 0x20) & ~w & HIGHS;
    uint64_t del = zeroByte(w ^ (ONES * 0x7F));
    return quote | backslash | control | del | (w & HIGHS);
}

#if defined(__SSE2__)
// EscapeBytes for sixteen bytes, one bit each: a signed compare finds the
// control characters and the non-ASCII bytes at once.
inline unsigned EscapeBytes16(__m128i v) {
    __m128i low = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
    __m128i del = _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F));
    __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
    __m128i backslash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(low, del), _mm_or_si128(quote, backslash))));
}
#endif

// Each byte value as its two upper-case hex digits.
struct HexPairs {
    char pair[256][2] = {};
    constexpr HexPairs() {
        for (int b = 0; b < 256; ++b) {
            pair[b][0] = HEX[b >> 4];
            pair[b][1] = HEX[b & 15];
        }
    }
};
constexpr HexPairs HEX_PAIRS;

char* PutUnit(char* o, uint32_t unit) {
    o[0] = '\\';
    o[1] = 'u';
    std::memcpy(o + 2, HEX_PAIRS.pair[(unit >> 8) & 0xFF], 2);
    std::memcpy(o + 4, HEX_PAIRS.pair[unit & 0xFF], 2);
    return o + 6;
}

}  // namespace

void JsonWriter::AppendQuoted(std::string& out, std::string_view s) {
    // Room for the text as it is and the quotes; an escape makes more room
    // when it needs it (resizing fills with zeros, so room for the worst case
    // of six characters a byte would cost more than the text itself).
    size_t old = out.size();
    out.resize(old + s.size() + 2);
    char* o = out.data() + old;
    char* limit = out.data() + out.size();
    *o++ = '"';
    auto* p = reinterpret_cast<const unsigned char*>(s.data());
    auto* end = p + s.size();
    // Longest escape: a character outside the BMP, 12 characters for 4 bytes.
    constexpr size_t LONGEST = 12;
    auto makeRoom = [&] {
        // What is left to copy, the closing quote and one more escape.
        size_t need = static_cast<size_t>(end - p) + 1 + LONGEST;
        if (static_cast<size_t>(limit - o) >= need) return;
        size_t at = static_cast<size_t>(o - out.data());
        out.resize(std::max(out.size() + need, out.size() + (out.size() - old)));
        o = out.data() + at;
        limit = out.data() + out.size();
    };
    while (p < end) {
        bool found = false;
#if defined(__SSE2__)
        while (end - p >= 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);  // the plain ones stay
            if (unsigned special = EscapeBytes16(v)) {
                size_t plain = static_cast<size_t>(std::countr_zero(special));
                o += plain;
                p += plain;
                found = true;
                break;
            }
            o += 16;
            p += 16;
        }
#endif
        if constexpr (std::endian::native == std::endian::little) {
            while (!found && end - p >= 8) {
                uint64_t w;
                std::memcpy(&w, p, 8);
                std::memcpy(o, p, 8);  // the plain ones stay, the rest is overwritten
                if (uint64_t special = EscapeBytes(w)) {
                    size_t plain = static_cast<size_t>(std::countr_zero(special) >> 3);
                    o += plain;
                    p += plain;
                    break;
                }
                o += 8;
                p += 8;
            }
        }
        while (p < end && !ESCAPES.special[*p]) *o++ = static_cast<char>(*p++);
        if (p == end) break;
        makeRoom();
        unsigned char c = *p;
        if (c < 0x80) {
            // One store from the table, whatever the escape's form.
            std::memcpy(o, &ASCII_FORMS.text[c], 8);
            o += ASCII_FORMS.size[c];
            ++p;
            continue;
        }
        uint32_t cp;
        size_t used = end - p >= 4 ? QuickDecodeUtf8(p, cp) : DecodeUtf8(p, end, cp);
        if (used == 0) {
            // Bytes that are no UTF-8 cannot be written faithfully; the
            // replacement character keeps the document valid.
            o = PutUnit(o, 0xFFFD);
            ++p;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            o = PutUnit(o, 0xD800 + (cp >> 10));
            o = PutUnit(o, 0xDC00 + (cp & 0x3FF));
        } else {
            o = PutUnit(o, cp);
        }
        p += used;
    }
    *o++ = '"';
    out.resize(static_cast<size_t>(o - out.data()));
}

JsonWriter::JsonWriter() {
    stack_.push_back(Context{});
}

void JsonWriter::Reset() {
    text_.clear();
    stack_.clear();
    stack_.push_back(Context{});
    complete_ = false;
    handedOver_ = false;
}

std::string JsonWriter::TakeText() {
    std::string text = std::move(text_);
    Reset();
    return text;
}

void JsonWriter::SetSink(std::function<void(std::string_view)> sink, size_t blockBytes) {
    sink_ = std::move(sink);
    flushAt_ = sink_ ? std::max<size_t>(blockBytes, 1) : SIZE_MAX;
    if (sink_) text_.reserve(flushAt_ + 256);
}

void JsonWriter::Flush() {
    if (!sink_ || text_.empty()) return;
    sink_(text_);
    handedOver_ = true;
    text_.clear();
}

inline void JsonWriter::HandOver() {
    if (text_.size() >= flushAt_) Flush();
}

void JsonWriter::NewLine(size_t level) {
    if (text_.empty() && !handedOver_) return;
    text_.push_back('\n');
    text_.append(level * static_cast<size_t>(indentValue_ > 0 ? indentValue_ : 0), '\t');
}

void JsonWriter::CheckValue(const Context& ctx) const {
    if (complete_) throw JsonException("A complete JSON symbol has already been written");
    if (!ctx.inArray && !ctx.expectingValue) throw JsonException("Can't add a value here");
}

// Separator and line break before a value; the checks for a scalar. Inline:
// every number of a table goes through here.
[[gnu::always_inline]] inline void JsonWriter::BeforeValue() {
    HandOver();
    Context& ctx = stack_.back();
    if (validate_) CheckValue(ctx);
    if (ctx.expectingValue) {
        ctx.expectingValue = false;
        return;
    }
    if (ctx.inArray) {
        if (ctx.count++ > 0) text_.push_back(',');
        if (prettyPrint_) NewLine(stack_.size() - 1);
    }
}

// The checks for an opening bracket, then its separator.
void JsonWriter::BeforeOpen() {
    HandOver();
    Context& ctx = stack_.back();
    if (validate_) {
        if (complete_) throw JsonException("A complete JSON symbol has already been written");
        if (ctx.inObject && !ctx.expectingValue) throw JsonException("Expected a property");
    }
    if (ctx.expectingValue) {
        ctx.expectingValue = false;
    } else if (ctx.inArray) {
        if (ctx.count++ > 0) text_.push_back(',');
        if (prettyPrint_) NewLine(stack_.size() - 1);
    }
}

void JsonWriter::WriteObjectStart() {
    BeforeOpen();
    text_.push_back('{');
    Context ctx;
    ctx.inObject = true;
    stack_.push_back(ctx);
}

void JsonWriter::WriteObjectEnd() {
    if (validate_) {
        const Context& ctx = stack_.back();
        if (!ctx.inObject || ctx.expectingValue) throw JsonException("Can't close an object here");
    }
    stack_.pop_back();
    if (prettyPrint_) NewLine(stack_.size() - 1);
    text_.push_back('}');
    if (stack_.size() == 1) complete_ = true;
}

void JsonWriter::WriteArrayStart() {
    BeforeOpen();
    text_.push_back('[');
    Context ctx;
    ctx.inArray = true;
    stack_.push_back(ctx);
}

void JsonWriter::WriteArrayEnd() {
    if (validate_) {
        if (!stack_.back().inArray) throw JsonException("Can't close an array here");
    }
    stack_.pop_back();
    if (prettyPrint_) NewLine(stack_.size() - 1);
    text_.push_back(']');
    if (stack_.size() == 1) complete_ = true;
}

void JsonWriter::WritePropertyName(std::string_view name) {
    Context& ctx = stack_.back();
    if (validate_) {
        if (!ctx.inObject || ctx.expectingValue) throw JsonException("Can't add a property here");
    }
    if (ctx.count++ > 0) text_.push_back(',');
    if (prettyPrint_) NewLine(stack_.size() - 1);
    AppendQuoted(text_, name);
    if (prettyPrint_) {
        text_.append(": ", 2);
    } else {
        text_.push_back(':');
    }
    ctx.expectingValue = true;
}

void JsonWriter::Write(bool value) {
    BeforeValue();
    if (value) {
        text_.append("true", 4);
    } else {
        text_.append("false", 5);
    }
}

void JsonWriter::Write(std::string_view value) {
    BeforeValue();
    AppendQuoted(text_, value);
}

void JsonWriter::Write(const char* value) {
    if (value == nullptr) {
        WriteNull();
    } else {
        Write(std::string_view(value));
    }
}

void JsonWriter::WriteNull() {
    BeforeValue();
    text_.append("null", 4);
}

void JsonWriter::Write(int32_t value) {
    BeforeValue();
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    text_.append(buffer, result.ptr);
}

void JsonWriter::Write(int64_t value) {
    BeforeValue();
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    text_.append(buffer, result.ptr);
}

void JsonWriter::Write(uint64_t value) {
    BeforeValue();
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    text_.append(buffer, result.ptr);
}

void JsonWriter::Write(float value) {
    BeforeValue();
    char buffer[FLOATING_TEXT_MAX + 2];
    text_.append(buffer, FormatFloatingTo(buffer, value, 7, true));
}

void JsonWriter::Write(double value) {
    BeforeValue();
    char buffer[FLOATING_TEXT_MAX + 2];
    text_.append(buffer, FormatFloatingTo(buffer, value, 15, true));
}

}  // namespace yondo
