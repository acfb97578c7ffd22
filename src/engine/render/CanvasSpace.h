#pragma once

#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"

namespace engine {

// The three coordinate spaces of the game and the maps between them.
//
// Canvas: reference pixels of the 720x1280 portrait screen, origin at the
//   bottom-left corner, y up. Everything is drawn in canvas space and the UI
//   lays itself out in it; pointer events arrive in it.
// World: the space of scene objects (bottles, balls). One unit is 100 canvas
//   pixels, the origin is the centre of the canvas, y up.
// Window: the device pixels of the real window (or screenshot surface), origin
//   top-left, y down. The canvas is scaled uniformly to fit and centred; the
//   rest of the window is a letterbox bar.
namespace canvas {
inline constexpr float kWidth = 720.0f;
inline constexpr float kHeight = 1280.0f;
inline constexpr float kPixelsPerUnit = 100.0f;

inline Rect Bounds() {
    return {0, 0, kWidth, kHeight};
}
inline Vec2 WorldToCanvas(Vec2 world) {
    return {world.x * kPixelsPerUnit + kWidth * 0.5f, world.y * kPixelsPerUnit + kHeight * 0.5f};
}
inline Vec2 CanvasToWorld(Vec2 p) {
    return {(p.x - kWidth * 0.5f) / kPixelsPerUnit, (p.y - kHeight * 0.5f) / kPixelsPerUnit};
}
// The world-to-canvas map as an affine, for composing with object transforms.
inline Affine2 WorldToCanvasMap() {
    return Affine2::Translate(kWidth * 0.5f, kHeight * 0.5f) *
           Affine2::Scale(kPixelsPerUnit, kPixelsPerUnit);
}
}  // namespace canvas

// Where the canvas sits in a window of a given size.
struct Viewport {
    int windowWidth = 720;
    int windowHeight = 1280;
    float scale = 1.0f;    // window pixels per canvas pixel
    float offsetX = 0.0f;  // left letterbox bar width, window pixels
    float offsetY = 0.0f;  // top letterbox bar height, window pixels

    // Largest uniform fit of the canvas into the window, centred.
    static Viewport Fit(int windowWidth, int windowHeight);

    // Window pixel -> canvas point. Points in the bars map outside Bounds().
    Vec2 WindowToCanvas(Vec2 window) const;
    Vec2 CanvasToWindow(Vec2 p) const;
    // The canvas rectangle in window pixels (x, y = top-left corner there).
    Rect CanvasInWindow() const;
    // Canvas rectangle -> window rectangle with (x, y) its top-left corner.
    Rect CanvasRectToWindow(const Rect& r) const;
    // The affine taking canvas points to window pixels (flips y).
    Affine2 CanvasToWindowMap() const;
};

}  // namespace engine
