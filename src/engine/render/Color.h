#pragma once

// A colour with straight (not premultiplied) alpha, each channel 0..1 as the
// game's data writes them: tints such as (1, 0.98, 0.93) come straight from it.

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0..255 channels, as in "#RRGGBB" texts.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // Channel as a byte, rounded and clamped.
    static uint8_t ToByte(float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }

    // Component-wise product: a tint applied to a tint.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    // Reads "#RGB", "#RRGGBB", "#RRGGBBAA" or a common name ("white", "red",
    // "grey", ...). False, with `out` untouched, for anything else.
    static bool Parse(std::string_view text, Color& out);
};

}  // namespace engine
