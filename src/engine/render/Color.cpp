/*
 * Reads a colour from text by one of two routes, hex digits after a leading '#' or an exact
 * lower-case name, and writes the output only once the whole text has been accepted.
 */
#include "engine/render/Color.h"

namespace engine {

bool Color::Parse(std::string_view v, Color& out) {
    if (!v.empty() && v[0] == '#') {
        std::string_view hex = v.substr(1);
        auto nibble = [](char ch) -> int {
            if (ch >= '0' && ch <= '9') return ch - '0';
            if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
            return -1;
        };
        // All digits are checked before any is used, since a -1 from nibble would otherwise be
        // folded into a channel byte.
        for (char ch : hex) {
            if (nibble(ch) < 0) return false;
        }
        auto byteAt = [&](size_t i) {
            return static_cast<uint8_t>(nibble(hex[i]) * 16 + nibble(hex[i + 1]));
        };
        // Multiplying by 17 repeats the digit, so #F80 gives the bytes 255, 136 and 0, the same as
        // #FF8800.
        if (hex.size() == 3) {
            out = Color::FromBytes(uint8_t(nibble(hex[0]) * 17), uint8_t(nibble(hex[1]) * 17),
                                   uint8_t(nibble(hex[2]) * 17));
            return true;
        }
        if (hex.size() == 6 || hex.size() == 8) {
            out = Color::FromBytes(byteAt(0), byteAt(2), byteAt(4),
                                   hex.size() == 8 ? byteAt(6) : 255);
            return true;
        }
        // Other lengths, a lone '#' included, fail here without trying the names.
        return false;
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Named& n : kNames) {
        if (v == n.name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

}  // namespace engine
