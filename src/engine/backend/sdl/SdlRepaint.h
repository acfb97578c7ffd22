#pragma once

// Repainting only the part of a kept picture that changed (the software
// renderer keeps the window's pixels between frames): which window pixels to
// repaint for a changed canvas area, and which calls reach them.
//
// Inside its clip, the painter paints what a whole frame would, except for
// stretches SDL cuts before it stretches them: scaled or turned text,
// pictures with hard pixel edges, and pictures already cut by their own clip. The rectangle grows
// to hold every such call its edge would cut.

#include <SDL.h>

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Viewport.h"

namespace engine {

class SdlRepaint {
public:
    SdlRepaint(SpriteLibrary& library, FontMetrics& metrics)
        : library_(library), metrics_(metrics) {}

    // The window rectangles to repaint when `areas` (canvas) of `list`
    // changed: inside the canvas, apart from each other, grown so that none
    // cuts a call that must stay whole. None when nothing shows.
    const std::vector<SDL_Rect>& Prepare(const DrawList& list, const std::vector<Rect>& areas,
                                         const Viewport& viewport);
    // The calls of the list last prepared that reach `rect`, in order.
    const DrawList& CallsIn(const DrawList& list, const SDL_Rect& rect);

    // Past this many rectangles, one holding them all is repainted.
    static constexpr size_t kMaxRects = 8;
    // Window pixels added round every call's bounds for filtering and rounding.
    static constexpr int kMargin = 2;

private:
    struct Reach {
        SDL_Rect bounds;  // where the call may paint, in window pixels
        bool keepWhole;   // the repainted rectangle must not cut it
    };

    SpriteLibrary& library_;
    FontMetrics& metrics_;
    std::vector<Reach> reach_;
    std::vector<SDL_Rect> rects_;
    bool whole_ = false;  // the last Prepare gave the whole canvas
    DrawList calls_;
};

}  // namespace engine
