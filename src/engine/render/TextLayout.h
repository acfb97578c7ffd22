#pragma once

// Text layout: how lines of rich text break and where each run of one colour
// lands, measured by a FontMetrics (the back end's real font, or a fixed
// stand-in headless, so layout is the same code everywhere).

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Rect.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Vec2.h"

namespace engine {

// How wide text is in a given font: the back end answers with its real font,
// the headless back end with a fixed estimate, and layout is the same code.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Width in canvas pixels of one line of UTF-8 text at `fontSize` in the
    // family `font` (empty: the game's font).
    virtual float Advance(std::string_view text, float fontSize, bool bold,
                          std::string_view font) = 0;
    // Baseline-to-baseline distance at `fontSize`, before the style's lineSpacing.
    virtual float LineHeight(float fontSize, std::string_view font) = 0;
};

// A deterministic stand-in for a font: CJK and full-width characters are one
// em wide, others 0.55 em, lines 1.3 em. Used where no font is loaded.
class ApproxFontMetrics : public FontMetrics {
public:
    float Advance(std::string_view text, float fontSize, bool bold, std::string_view font) override;
    float LineHeight(float fontSize, std::string_view font) override;
};

// One stretch of one colour on one line, placed in canvas pixels.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    float x = 0;  // left edge
    float top =
        0;  // top of its line (canvas y grows up, so the line spans top - lineHeight .. top)
    float width = 0;
    float lineHeight = 0;
};

struct TextLayout {
    std::vector<TextRun> runs;
    int lineCount = 0;
    float width = 0;   // widest line
    float height = 0;  // all lines with spacing
};

// Breaks `text` into lines and places them in `rect` by the style's alignment.
// Lines break at '\n', at spaces and between CJK characters; a word wider than
// the rectangle breaks between its characters. Text may overflow the
// rectangle vertically; the caller clips if it must.
TextLayout LayOutText(std::string_view text, const TextStyle& style, const Rect& rect,
                      FontMetrics& metrics);
// The size the text needs: unwrapped when wrapWidth <= 0.
Vec2 MeasureTextSize(std::string_view text, const TextStyle& style, float wrapWidth,
                     FontMetrics& metrics);

}  // namespace engine
