#pragma once

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. The
// JSON reader and the cipher text check share it so that both accept the
// same bytes.

#include <cstddef>
#include <string>

namespace engine {

// Bytes in the well-formed character that starts at s (1 for ASCII), or 0
// when the bytes there are no character. Needs s < end.
inline size_t Utf8CharLength(const unsigned char* s, const unsigned char* end) {
    unsigned char c = s[0];
    if (c < 0x80) return 1;
    auto cont = [&](size_t i) { return s + i < end && (s[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && s[1] < 0xA0) return 0;   // overlong
        if (c == 0xED && s[1] >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && s[1] < 0x90) return 0;   // overlong
        if (c == 0xF4 && s[1] >= 0x90) return 0;  // past U+10FFFF
        return 4;
    }
    return 0;
}

// Appends the UTF-8 bytes of the character c (which the caller has checked is a
// scalar value).
inline void Utf8Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace engine
