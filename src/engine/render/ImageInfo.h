#pragma once

// What the engine knows about a picture without decoding it: enough for
// layout ("native size") on a machine with no window at all.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The fixed edges of a 9-slice sprite, in the sprite's native pixels. The four
// edges keep their size when the sprite is stretched; the middle stretches.
struct SliceBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    bool operator==(const SliceBorder&) const = default;
};

// Svg and Png come from files; Pixels are made by the game while it runs (a QR code).
enum class ImageFormat { Svg, Png, Pixels };

struct ImageInfo {
    ImageFormat format = ImageFormat::Svg;
    float width = 0;   // native width, canvas pixels
    float height = 0;  // native height, canvas pixels
    SliceBorder border;
};

// Reads the root <svg> element: width and height (px, pt, mm, cm, in or plain
// numbers), else the viewBox size. A 9-slice border comes from the root's
// data-border attribute, in native pixels with CSS shorthand order: "12" for
// all four edges, "12 8" for top/bottom and left/right, or "top right bottom
// left". Empty when the text has no usable root size.
std::optional<ImageInfo> ReadSvgInfo(std::string_view svgText);
// Reads the IHDR of a PNG file's first bytes. Empty when not a PNG.
std::optional<ImageInfo> ReadPngInfo(std::string_view bytes);
// Picks the reader by the file's contents. Empty (and one log line) when the
// file is missing or unreadable.
std::optional<ImageInfo> ReadImageInfo(const std::string& path);

}  // namespace engine
