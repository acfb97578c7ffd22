#include "engine/backend/sdl/SdlRepaint.h"

#include <algorithm>
#include <cmath>

#include "engine/render/CanvasSpace.h"
#include "engine/render/FrameDiff.h"

namespace engine {
namespace {

// A window coordinate as a whole pixel. Far outside the window every pixel
// is alike, so a picture blown up to billions of pixels is kept where an int
// holds it and the sums made of it.
int ToPixel(double v) {
    constexpr double kFar = 1 << 24;
    return static_cast<int>(std::isnan(v) ? kFar : std::clamp(v, -kFar, kFar));
}

// A canvas rectangle in whole window pixels, `margin` more all round.
SDL_Rect ToWindow(const Rect& canvasRect, const Viewport& viewport, int margin) {
    if (canvasRect.IsEmpty()) return {0, 0, 0, 0};
    Rect w = viewport.CanvasRectToWindow(canvasRect);
    int x0 = ToPixel(std::floor(w.x)) - margin;
    int y0 = ToPixel(std::floor(w.y)) - margin;
    int x1 = ToPixel(std::ceil(w.XMax())) + margin;
    int y1 = ToPixel(std::ceil(w.YMax())) + margin;
    return {x0, y0, x1 - x0, y1 - y0};
}

// Where the painter copies a picture, rounded as it rounds.
SDL_Rect CopyRect(const SpriteDraw& d, const Affine2& toWindow) {
    const Rect& r = d.rect;
    Vec2 a = toWindow.Apply(d.transform.Apply({r.x, r.y}));
    Vec2 b = toWindow.Apply(d.transform.Apply({r.XMax(), r.YMax()}));
    int x0 = ToPixel(std::round(std::min(a.x, b.x)));
    int x1 = ToPixel(std::round(std::max(a.x, b.x)));
    int y0 = ToPixel(std::round(std::min(a.y, b.y)));
    int y1 = ToPixel(std::round(std::max(a.y, b.y)));
    return {x0, y0, x1 - x0, y1 - y0};
}

// A call's clip in window pixels, rounded as the painter rounds it.
SDL_Rect PainterClip(const std::optional<Rect>& clip, const Viewport& viewport) {
    Rect area = clip ? clip->Intersect(canvas::Bounds()) : canvas::Bounds();
    Rect w = viewport.CanvasRectToWindow(area);
    int x0 = static_cast<int>(std::lround(w.x)), y0 = static_cast<int>(std::lround(w.y));
    int x1 = static_cast<int>(std::lround(w.XMax())), y1 = static_cast<int>(std::lround(w.YMax()));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

const std::vector<SDL_Rect>& SdlRepaint::Prepare(const DrawList& list,
                                                 const std::vector<Rect>& areas,
                                                 const Viewport& viewport) {
    const Rect canvas = canvas::Bounds();
    const SDL_Rect canvasInWindow = ToWindow(canvas, viewport, 0);
    rects_.clear();
    for (const Rect& area : areas) {
        SDL_Rect r = ToWindow(area.Intersect(canvas), viewport, kMargin);
        if (SDL_IntersectRect(&r, &canvasInWindow, &r)) rects_.push_back(r);
    }
    whole_ = false;
    if (rects_.empty()) return rects_;
    // All of it (a new scene, a shake): no call needs looking at.
    for (const SDL_Rect& r : rects_) {
        if (Inside(canvasInWindow, r)) {
            rects_ = {canvasInWindow};
            whole_ = true;
            return rects_;
        }
    }

    const Affine2 toWindow = viewport.CanvasToWindowMap();
    const SDL_Rect window{0, 0, viewport.windowWidth, viewport.windowHeight};
    reach_.clear();
    reach_.reserve(list.commands.size());
    for (const DrawCommand& cmd : list.commands) {
        Reach r{ToWindow(DrawBounds(cmd, metrics_), viewport, kMargin), false};
        SDL_IntersectRect(&r.bounds, &canvasInWindow, &r.bounds);
        if (const auto* t = std::get_if<TextDraw>(&cmd.what)) {
            // Runs of text that is neither scaled nor turned land on whole
            // pixels at their own size; others are stretched.
            r.keepWhole =
                !(t->transform.IsAxisAligned() && t->transform.a == 1 && t->transform.d == 1);
        } else if (const auto* s = std::get_if<SpriteDraw>(&cmd.what);
                   s && s->transform.IsAxisAligned()) {
            // A copy (turned pictures are triangles, which any clip cuts
            // exactly). Whether its own clip cuts it is worked out with the
            // painter's arithmetic. SDL stretches one that crosses the
            // window's edge whole before cutting it; pieces of a 9-slice or a
            // fill may not cross it.
            const Sprite* sprite = library_.Get(s->sprite);
            SDL_Rect copy = CopyRect(*s, toWindow);
            bool cut = !Inside(copy, PainterClip(cmd.clip, viewport));
            bool stretchedWhole = !s->sliced && !s->filled && !Inside(copy, window);
            r.keepWhole = (sprite && !sprite->smooth) || (cut && !stretchedWhole);
        }
        reach_.push_back(r);
    }
    // Rectangles that meet become one (a pixel painted twice would blend
    // twice), and growing may bring an edge across other calls or rectangles:
    // until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < rects_.size(); ++i) {
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                if (!SDL_HasIntersection(&rects_[i], &rects_[j])) continue;
                SDL_UnionRect(&rects_[i], &rects_[j], &rects_[i]);
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
                j = i;  // the grown one may meet those already passed
                changed = true;
            }
        }
        if (rects_.size() > kMaxRects) {
            for (const SDL_Rect& r : rects_) SDL_UnionRect(&rects_[0], &r, &rects_[0]);
            rects_.resize(1);
        }
        for (SDL_Rect& rect : rects_) {
            for (const Reach& r : reach_) {
                if (r.keepWhole && SDL_HasIntersection(&r.bounds, &rect) &&
                    !Inside(r.bounds, rect)) {
                    SDL_UnionRect(&rect, &r.bounds, &rect);
                    changed = true;
                }
            }
        }
    }
    return rects_;
}

const DrawList& SdlRepaint::CallsIn(const DrawList& list, const SDL_Rect& rect) {
    if (whole_) return list;
    calls_.commands.clear();
    calls_.clearColor = list.clearColor;
    for (size_t i = 0; i < list.commands.size() && i < reach_.size(); ++i) {
        if (SDL_HasIntersection(&reach_[i].bounds, &rect))
            calls_.commands.push_back(list.commands[i]);
    }
    return calls_;
}

}  // namespace engine
