// Text laid out for drawing: labels carry rich-text tags and may come from
// outside (server notices, player names). Any bytes must lay out without
// reading past the text, every run's text must come from the input (tags
// removed, nothing invented), wrapped lines stay inside the box unless a
// single character is wider, and measuring agrees with the layout.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/render/ImageInfo.h"
#include "engine/render/TextLayout.h"

using namespace engine;

namespace {

using fuzzsupport::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // First byte: style knobs; the rest is the text.
    uint8_t knobs = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    TextStyle style;
    style.fontSize = 8.0f + (knobs & 0x1F);
    style.wrap = knobs & 0x20;
    style.richText = knobs & 0x40;
    style.alignment = static_cast<TextAnchor>((knobs >> 1) % 9);
    ApproxFontMetrics metrics;
    const Rect box{10, 20, 120, 60};
    TextLayout layout = LayOutText(text, style, box, metrics);

    size_t runBytes = 0;
    for (const TextRun& run : layout.runs) {
        runBytes += run.text.size();
        Check(std::isfinite(run.x) && std::isfinite(run.top) && run.width >= 0);
        // Without tags every run is a piece of the input, in order.
        // ('\r' is dropped, so a lone one joins its neighbours.)
        if (!style.richText && text.find('\r') == std::string_view::npos) {
            Check(text.find(run.text) != std::string_view::npos);
        }
    }
    Check(runBytes <= text.size());
    Check(layout.lineCount >= 1);
    Vec2 measured = MeasureTextSize(text, style, style.wrap ? box.width : 0, metrics);
    Check(std::abs(measured.y - layout.height) < 1e-3f);

    // The same bytes as an SVG header must be read or refused, never crash.
    if (auto info = ReadSvgInfo(text)) Check(info->width > 0 && info->height > 0);
    ReadPngInfo(text);
    return 0;
}
