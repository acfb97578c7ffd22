/*
 * Draws a string inside a rectangle by giving the renderer a style resolved for that draw. LayOut
 * and Draw share StyleFor, which picks the fitted size and final colour on a copy, so both agree
 * and style_ stays as configured. GetDisplayedText needs no renderer, as it lays the text out with
 * approximate metrics.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>

#include "engine/render/Renderer.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

// Accepts an exact name or a single digit, so "4" and "MiddleCenter" mean the same. The index is
// cast directly, so the names must stay in the order of the enum.
TextAnchor ParseTextAnchor(std::string_view text, TextAnchor fallback) {
    static constexpr std::array<std::string_view, 9> kNames = {
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (text == kNames[i] || (text.size() == 1 && text[0] == char('0' + i))) {
            return static_cast<TextAnchor>(i);
        }
    }
    return fallback;
}

// Tries sizes from the configured one downwards: 20.5 with a minimum of 10 tests 20.5, 19.5 and so
// on to 10.5. The minimum is then returned without measuring, so the text may still overflow.
float Text::FittedFontSize(Renderer& renderer, const Rect& rect) const {
    if (!bestFit_ || text_.empty()) return style_.fontSize;
    TextStyle s = style_;
    // Whole-pixel steps down: few enough to be cheap, fine enough to look right.
    for (float size = style_.fontSize; size > minSize_; size -= 1.0f) {
        s.fontSize = size;
        Vec2 need = renderer.MeasureText(text_, s, s.wrap ? rect.width : 0);
        // Wrapped text was measured at the rectangle's width, so only its height decides.
        if (need.y <= rect.height && (s.wrap || need.x <= rect.width)) return size;
    }
    return minSize_;
}

TextStyle Text::StyleFor(Renderer& renderer, const Rect& rect, const UiDrawState& state) const {
    TextStyle s = style_;
    s.fontSize = FittedFontSize(renderer, rect);
    s.color = FinalColor(state);
    return s;
}

TextLayout Text::LayOut(Renderer& renderer, const Rect& rect, const UiDrawState& state) const {
    TextDraw d;
    d.rect = rect;
    d.text = text_;
    d.style = StyleFor(renderer, rect, state);
    return renderer.LayOut(d);
}

// Measures at the configured font size; best fit plays no part, as there is no rectangle to fit.
Vec2 Text::GetPreferredSize(Renderer& renderer, float wrapWidth) const {
    return renderer.MeasureText(text_, style_, wrapWidth);
}

void Text::Draw(Renderer& renderer, const UiPlacement& placement, const UiDrawState& state) const {
    if (text_.empty()) return;
    TextDraw d;
    d.rect = placement.rect;
    d.transform = placement.toCanvas;
    d.text = text_;
    d.style = StyleFor(renderer, placement.rect, state);
    // The colour is known only after StyleFor has combined it with the draw state; fully
    // transparent text is not sent to the renderer.
    if (d.style.color.a <= 0) return;
    renderer.DrawText(d);
}

void Text::Configure(const ComponentConfig& config) {
    ConfigureGraphic(config);
    text_ = config.GetString("text", text_);
    style_.fontSize = config.GetFloat("fontSize", style_.fontSize);
    if (config.Has("alignment")) {
        const PropertyValue& a = config.Get("alignment");
        // Clamping keeps the cast within the nine anchors; an unknown name keeps the current
        // alignment.
        style_.alignment = a.IsNumber() ? static_cast<TextAnchor>(std::clamp(a.AsInt(), 0, 8))
                                        : ParseTextAnchor(a.AsString(), style_.alignment);
    }
    style_.wrap = config.GetBool("wrap", style_.wrap);
    style_.lineSpacing = config.GetFloat("lineSpacing", style_.lineSpacing);
    style_.richText = config.GetBool("richText", style_.richText);
    style_.bold = config.GetBool("bold", style_.bold);
    style_.font = config.GetString("font", style_.font);
    bestFit_ = config.GetBool("bestFit", bestFit_);
    minSize_ = config.GetFloat("minSize", minSize_);
}

std::string Text::GetDisplayedText() const {
    TextStyle style = style_;
    // With wrapping off and a huge rectangle, the width of the real one cannot add line breaks.
    style.wrap = false;
    ApproxFontMetrics metrics;
    const TextLayout layout = LayOutText(text_, style, Rect{0, 0, 1e6f, 1e6f}, metrics);
    std::string shown;
    for (size_t i = 0; i < layout.runs.size(); ++i) {
        // Runs on one line share the same top, so a change of top marks a new line; runs with
        // equal tops are joined directly.
        if (i > 0 && layout.runs[i].top != layout.runs[i - 1].top) shown += '\n';
        shown += layout.runs[i].text;
    }
    return shown;
}

}  // namespace engine
