/*
 * Fits the fixed-size canvas into a window and converts between the two spaces. Fit settles one
 * scale and two offsets, and the conversions work from those three numbers. Canvas y grows up
 * while window y grows down, so the point maps flip y.
 */
#include "engine/render/Viewport.h"

#include <algorithm>

#include "engine/render/CanvasSpace.h"

namespace engine {

Viewport Viewport::Fit(int windowWidth, int windowHeight) {
    Viewport v;
    // A zero size would give scale 0, which WindowToCanvas divides by.
    v.windowWidth = std::max(windowWidth, 1);
    v.windowHeight = std::max(windowHeight, 1);
    // The smaller ratio lets both sides fit: a 1441x1280 window gives scale 1, and offsetX is
    // 360.5 cut to 360.
    v.scale = std::min(v.windowWidth / canvas::kWidth, v.windowHeight / canvas::kHeight);
    // Whole-pixel bars keep the canvas edge crisp and the two bars equal within a pixel.
    v.offsetX =
        static_cast<float>(static_cast<int>((v.windowWidth - canvas::kWidth * v.scale) / 2));
    v.offsetY =
        static_cast<float>(static_cast<int>((v.windowHeight - canvas::kHeight * v.scale) / 2));
    return v;
}

Vec2 Viewport::WindowToCanvas(Vec2 w) const {
    return {(w.x - offsetX) / scale, canvas::kHeight - (w.y - offsetY) / scale};
}

Vec2 Viewport::CanvasToWindow(Vec2 p) const {
    return {offsetX + p.x * scale, offsetY + (canvas::kHeight - p.y) * scale};
}

Rect Viewport::CanvasInWindow() const {
    return {offsetX, offsetY, canvas::kWidth * scale, canvas::kHeight * scale};
}

Rect Viewport::CanvasRectToWindow(const Rect& r) const {
    Vec2 topLeft = CanvasToWindow({r.x, r.YMax()});
    return {topLeft.x, topLeft.y, r.width * scale, r.height * scale};
}

Affine2 Viewport::CanvasToWindowMap() const {
    return {scale, 0, 0, -scale, offsetX, offsetY + canvas::kHeight * scale};
}

}  // namespace engine
