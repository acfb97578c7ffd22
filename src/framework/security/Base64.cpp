#include "framework/security/Base64.h"

#include <array>

namespace yondo {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int kInvalid = -1;
constexpr int kSpace = -2;
constexpr int kPad = -3;

constexpr std::array<int, 256> MakeTable() {
    std::array<int, 256> table{};
    for (int& v : table) v = kInvalid;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    for (unsigned char c : {' ', '\t', '\r', '\n'}) table[c] = kSpace;
    table['='] = kPad;
    return table;
}

constexpr std::array<int, 256> kTable = MakeTable();

}  // namespace

std::string Base64::Encode(ByteView bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (rest == 2) n |= uint32_t(bytes[i + 1]) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<Bytes> Base64::Decode(std::string_view text) {
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    uint32_t quad = 0;
    int filled = 0;   // sextets in the current quad
    int padding = 0;  // "=" seen; only more "=" and whitespace may follow
    for (char ch : text) {
        int v = kTable[static_cast<unsigned char>(ch)];
        if (v == kSpace) continue;
        if (v == kInvalid) return std::nullopt;
        if (v == kPad) {
            // "=" may only fill the third and fourth places of the last quad.
            if (filled + padding < 2) return std::nullopt;
            ++padding;
            if (filled + padding > 4) return std::nullopt;
            continue;
        }
        if (padding > 0) return std::nullopt;
        quad = (quad << 6) | uint32_t(v);
        if (++filled == 4) {
            out.push_back(uint8_t(quad >> 16));
            out.push_back(uint8_t(quad >> 8));
            out.push_back(uint8_t(quad));
            quad = 0;
            filled = 0;
        }
    }
    if (padding > 0) {
        if (filled + padding != 4) return std::nullopt;
        if (filled == 2) {
            out.push_back(uint8_t(quad >> 4));
        } else {
            out.push_back(uint8_t(quad >> 10));
            out.push_back(uint8_t(quad >> 2));
        }
    } else if (filled != 0) {
        return std::nullopt;
    }
    return out;
}

}  // namespace yondo
