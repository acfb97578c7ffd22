#pragma once

// Text: a label in its rectangle. Lines wrap at the rectangle's width (unless
// wrap is off); rich text tags <color=#RRGGBB>...</color> and <color=name>
// colour stretches of it, nest, and a tag that is not understood is shown as
// written. Best fit shrinks the font (down to minSize) until the text fits
// the rectangle's height.
//
// Template properties: "text", "fontSize", "color", "alignment" (a name such
// as "MiddleCenter" or its number), "wrap", "lineSpacing", "richText",
// "bold", "font", "bestFit", "minSize", "raycastTarget" (default false: labels let
// taps through to the button they sit on).

#include <string>
#include <string_view>

#include "engine/render/TextLayout.h"
#include "engine/render/TextStyle.h"
#include "engine/scene/TextSource.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic, public ITextSource {
public:
    Text() { raycastTarget_ = false; }

    // What a player reads: the lines as laid out, without colour tags.
    std::string GetDisplayedText() const override;

    // Content
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    // Style
    const TextStyle& GetStyle() const { return style_; }
    float GetFontSize() const { return style_.fontSize; }
    void SetFontSize(float size) { style_.fontSize = size; }
    void SetAlignment(TextAnchor anchor) { style_.alignment = anchor; }
    void SetWrap(bool wrap) { style_.wrap = wrap; }
    void SetLineSpacing(float spacing) { style_.lineSpacing = spacing; }
    void SetRichText(bool on) { style_.richText = on; }
    void SetBold(bool on) { style_.bold = on; }
    // Font family; empty for the game's font (see TextStyle::font).
    const std::string& GetFont() const { return style_.font; }
    void SetFont(std::string family) { style_.font = std::move(family); }
    // Best fit: shrink toward minSize when the text overflows the rectangle.
    void SetBestFit(bool on, float minSize = 10) { bestFit_ = on, minSize_ = minSize; }

    // Layout as drawn: the runs in canvas pixels of its own space, coloured.
    TextLayout LayOut(Renderer& renderer, const Rect& rect, const UiDrawState& state = {}) const;
    // The font size drawn in that rectangle (best fit applied).
    float FittedFontSize(Renderer& renderer, const Rect& rect) const;
    // The size the text wants, unwrapped (wrapWidth <= 0) or wrapped.
    Vec2 GetPreferredSize(Renderer& renderer, float wrapWidth = 0) const;

    void Draw(Renderer& renderer, const UiPlacement& placement,
              const UiDrawState& state) const override;

protected:
    void Configure(const ComponentConfig& config) override;

private:
    TextStyle StyleFor(Renderer& renderer, const Rect& rect, const UiDrawState& state) const;

    std::string text_;
    TextStyle style_;
    bool bestFit_ = false;
    float minSize_ = 10;
};

// "MiddleCenter" or "4" -> the anchor; fallback for anything else.
TextAnchor ParseTextAnchor(std::string_view text, TextAnchor fallback);

}  // namespace engine
