#pragma once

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

#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"

namespace engine {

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

}  // namespace engine
