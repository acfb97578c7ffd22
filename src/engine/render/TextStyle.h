#pragma once

// TextStyle: how a piece of text looks (size, colour, alignment, wrapping,
// rich-text tags, font family), shared by the UI's Text and the renderer.

#include <string>
#include <string_view>

#include "engine/render/Color.h"

namespace engine {

// Where text sits in its rectangle; the numbers follow the usual UI text
// anchor order (upper row first).
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// The built-in font for languages the game's font is not made for: it covers Latin,
// Cyrillic, Thai and Vietnamese (the SDL back end opens GNU FreeSerif for it).
inline constexpr std::string_view kFallbackFontName = "Arial.ttf";

struct TextStyle {
    float fontSize = 28;           // canvas pixels (the font's em size)
    Color color = Color::White();  // tints every run; <color> tags replace rgb
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // break lines at the rectangle's width
    float lineSpacing = 1.0f;  // multiple of the font's line height
    bool richText = true;      // honour <color=...>, <b>, <i> tags
    bool bold = false;
    // Font family; empty = the game's font (Latin and Chinese). Another name
    // ("Arial") picks the closest installed family; text it cannot show falls
    // back to the game's font.
    std::string font;

    bool operator==(const TextStyle&) const = default;
};

}  // namespace engine
