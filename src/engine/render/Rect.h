#pragma once

// An axis-aligned rectangle in canvas pixels: (x, y) is its bottom-left corner
// because canvas y grows upwards (see render/CanvasSpace.h).

#include <algorithm>

namespace engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    float CenterX() const { return x + width * 0.5f; }
    float CenterY() const { return y + height * 0.5f; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool Contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    // The overlap of two rectangles; empty (zero size) when they do not meet.
    Rect Intersect(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    Rect Union(const Rect& o) const {
        if (o.IsEmpty()) return *this;
        if (IsEmpty()) return o;
        float x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        return {x0, y0, std::max(XMax(), o.XMax()) - x0, std::max(YMax(), o.YMax()) - y0};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
