#pragma once

// A 2D affine map p' = (a*x + c*y + tx, b*x + d*y + ty): how a drawn rectangle
// is rotated, scaled and moved onto the canvas. Composing with operator* applies
// the right-hand map first, like matrices: (parent * child).Apply(p).

#include <cmath>

#include "engine/render/Vec2.h"

namespace engine {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Identity() { return {}; }
    static Affine2 Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise on screen by `degrees`, as canvas y points up.
    static Affine2 Rotate(float degrees) {
        float cs, sn;
        float quarter = degrees / 90.0f;
        if (quarter == std::floor(quarter)) {
            // Exact for right angles, so a turned sprite lands on whole pixels.
            static constexpr float kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
            int k = ((static_cast<int>(quarter) % 4) + 4) % 4;
            cs = kCos[k], sn = kSin[k];
        } else {
            float r = degrees * 3.14159265358979f / 180.0f;
            cs = std::cos(r), sn = std::sin(r);
        }
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Rotation by `degrees` about `pivot` (canvas pixels).
    static Affine2 RotateAbout(Vec2 pivot, float degrees) {
        return Translate(pivot.x, pivot.y) * Rotate(degrees) * Translate(-pivot.x, -pivot.y);
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // The map back; the identity when this one squashes the plane flat.
    Affine2 Inverse() const {
        float det = a * d - b * c;
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    bool operator==(const Affine2&) const = default;
    bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // True when the map keeps rectangles axis-aligned (no rotation or shear).
    bool IsAxisAligned() const { return b == 0 && c == 0; }
};

}  // namespace engine
