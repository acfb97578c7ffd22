#pragma once

// Where the 720x1280 canvas sits in a window of a given size: scaled uniformly
// to fit and centred, with letterbox bars elsewhere, and the maps between
// window pixels and canvas points (spaces in render/CanvasSpace.h).

#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"

namespace engine {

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
