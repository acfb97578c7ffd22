/*
 * Compares two draw lists and returns canvas rectangles covering the calls that differ. Calls
 * equal at the start and end of both lists are skipped, and those left are turned into bounds: the
 * corners are transformed, after a layout pass with the font metrics for text, and the result is
 * cut to the call's clip. The rectangles may overlap.
 */
#include "engine/render/FrameDiff.h"

#include <algorithm>
#include <cmath>

#include "engine/render/CanvasSpace.h"

namespace engine {
namespace {

// The axis-aligned bounds of `local` moved by `m`.
Rect Transformed(const Rect& local, const Affine2& m) {
    // All four corners are needed, as a rotation can make any of them the extreme one.
    const Vec2 corners[4] = {m.Apply({local.x, local.y}), m.Apply({local.XMax(), local.y}),
                             m.Apply({local.XMax(), local.YMax()}),
                             m.Apply({local.x, local.YMax()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    // A map that is not finite could paint anywhere.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return canvas::Bounds();
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect TextBounds(const TextDraw& d, FontMetrics& metrics) {
    TextLayout layout = LayOutText(d.text, d.style, d.rect, metrics);
    Rect local;
    for (const TextRun& run : layout.runs)
        local = local.Union({run.x, run.top - run.lineHeight, std::max(run.width, 1.0f),
                             std::max(run.lineHeight, 1.0f)});
    if (local.IsEmpty()) return {};
    // A run's picture is as wide as its advance, give or take an overhang,
    // and as tall as the font (up to 1.5 em), centred on its line.
    const float dx = 0.25f * d.style.fontSize, dy = 0.75f * d.style.fontSize;
    // At font size 40 this adds 10 on each side and 30 above and below, before the transform, so
    // the margin turns and scales with the text.
    local = {local.x - dx, local.y - dy, local.width + 2 * dx, local.height + 2 * dy};
    return Transformed(local, d.transform);
}

}  // namespace

Rect DrawBounds(const DrawCommand& command, FontMetrics& metrics) {
    Rect bounds;
    if (const auto* s = std::get_if<SpriteDraw>(&command.what)) {
        bounds = Transformed(s->rect, s->transform);
    } else if (const auto* r = std::get_if<RectDraw>(&command.what)) {
        bounds = Transformed(r->rect, r->transform);
    } else if (const auto* t = std::get_if<TextDraw>(&command.what)) {
        bounds = TextBounds(*t, metrics);
    }
    if (command.clip) bounds = bounds.Intersect(*command.clip);
    return bounds.IsEmpty() ? Rect{} : bounds;
}

std::vector<Rect> ChangedAreas(const DrawList& before, const DrawList& after,
                               FontMetrics& metrics) {
    if (before.clearColor != after.clearColor) return {canvas::Bounds()};
    const auto& a = before.commands;
    const auto& b = after.commands;
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    // The tail stops short of the head so that no call is matched twice: from A B C to A X B C,
    // head is 1 and tail is 2, leaving only X.
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    std::vector<Rect> areas;
    auto add = [&](const DrawCommand& c) {
        Rect r = DrawBounds(c, metrics);
        if (!r.IsEmpty()) areas.push_back(r);
    };
    // With equal counts, calls pair up by index and both bounds are added, since a moved call also
    // uncovers its old place. Otherwise the indices no longer line up, and the whole middle of
    // both lists is added.
    if (a.size() == b.size()) {
        for (size_t i = head; i < a.size() - tail; ++i) {
            if (a[i] == b[i]) continue;
            add(a[i]);
            add(b[i]);
        }
    } else {
        for (size_t i = head; i < a.size() - tail; ++i) add(a[i]);
        for (size_t i = head; i < b.size() - tail; ++i) add(b[i]);
    }
    if (areas.size() > kMaxChangedAreas) {
        Rect all;
        for (const Rect& r : areas) all = all.Union(r);
        areas = {all};
    }
    return areas;
}

}  // namespace engine
