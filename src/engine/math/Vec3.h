/*
 * A small constexpr value type whose operators return new vectors and never change their operands;
 * Distance and Lerp are built on those operators.
 */
#pragma once

// A position, Euler rotation (degrees) or scale of a scene object.

#include <cmath>

#include "engine/render/Vec2.h"

namespace engine {

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a 2D point never turns into a Vec3 with z 0 unnoticed.
    constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }

    constexpr Vec2 XY() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // t is not clamped: from x 2 to x 6, t 0.5 gives 4 and t 1.5 overshoots to 8.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

}  // namespace engine
