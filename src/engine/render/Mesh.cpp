#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// A local point and its texture coordinate, before the draw's transform.
struct Corner {
    Vec2 p;
    Vec2 uv;
};

// Texture coordinate of a local point in `rect`, honouring flips.
Vec2 UvAt(const Rect& rect, Vec2 p, bool flipX, bool flipY) {
    float u = (p.x - rect.x) / rect.width;
    float v = 1.0f - (p.y - rect.y) / rect.height;  // rows run top-down
    if (flipX) u = 1.0f - u;
    if (flipY) v = 1.0f - v;
    return {u, v};
}

// A convex polygon as a triangle fan.
void AddFan(const std::vector<Corner>& poly, const Affine2& m, Color color, Mesh& out) {
    if (poly.size() < 3) return;
    out.onlyQuads = false;
    int base = static_cast<int>(out.vertices.size());
    for (const Corner& c : poly) out.vertices.push_back({m.Apply(c.p), c.uv, color});
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        out.indices.insert(out.indices.end(),
                           {base, base + static_cast<int>(i), base + static_cast<int>(i + 1)});
    }
}

// Where a ray from the centre of the square [-1, 1]^2 at `angle` (radians,
// 0 = right, counter-clockwise) leaves it. Radial fills are laid out on this
// square and stretched onto the rectangle, so an eighth of a turn always
// reaches a corner, whatever the rectangle's shape.
Vec2 RayToSquareEdge(float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    float t = 1.0f / std::max(std::abs(dx), std::abs(dy));
    return {dx * t, dy * t};
}

// The visible part of a radial fill: a fan around the centre from the
// origin edge, sweeping `amount` of a turn.
std::vector<Corner> RadialPolygon(const Rect& r, FillOrigin origin, float amount, bool clockwise,
                                  bool flipX, bool flipY) {
    // Origin 0 bottom, 1 right, 2 top, 3 left, as angles from the +x axis.
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
    float start = kStart[std::clamp(origin, 0, 3)];
    float sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
    auto place = [&](Vec2 n) {
        Vec2 p{r.CenterX() + n.x * r.width * 0.5f, r.CenterY() + n.y * r.height * 0.5f};
        return Corner{p, UvAt(r, p, flipX, flipY)};
    };
    std::vector<Corner> poly{place({0, 0})};
    // The fan needs a vertex at every square corner the sweep passes.
    std::vector<float> angles{start, start + sweep};
    for (int k = -8; k <= 8; ++k) {
        float a = kPi / 4 + k * kPi / 2;
        float rel = (a - start) / sweep;
        if (rel > 0 && rel < 1) angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end(),
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    for (float a : angles) poly.push_back(place(RayToSquareEdge(a)));
    return poly;
}

}  // namespace

void Mesh::AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                   const MeshVertex& d) {
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

SliceGrid MakeSliceGrid(const Rect& dst, Vec2 nativeSize, const SliceBorder& border) {
    float l = border.left, r = border.right, b = border.bottom, t = border.top;
    // Too small for both borders: shrink them alike so the cells never overlap.
    if (l + r > dst.width && l + r > 0) {
        float k = dst.width / (l + r);
        l *= k, r *= k;
    }
    if (b + t > dst.height && b + t > 0) {
        float k = dst.height / (b + t);
        b *= k, t *= k;
    }
    float w = std::max(nativeSize.x, 1e-6f), h = std::max(nativeSize.y, 1e-6f);
    SliceGrid g;
    g.x[0] = dst.x, g.x[1] = dst.x + l, g.x[2] = dst.XMax() - r, g.x[3] = dst.XMax();
    g.y[0] = dst.y, g.y[1] = dst.y + b, g.y[2] = dst.YMax() - t, g.y[3] = dst.YMax();
    g.u[0] = 0, g.u[1] = border.left / w, g.u[2] = 1 - border.right / w, g.u[3] = 1;
    // v runs down the picture: the bottom edge is v = 1.
    g.v[0] = 1, g.v[1] = 1 - border.bottom / h, g.v[2] = border.top / h, g.v[3] = 0;
    return g;
}

namespace {
void BuildSpriteMeshFull(const SpriteDraw& draw, const ImageInfo* info, Mesh& out);
}  // namespace

void BuildSpriteMesh(const SpriteDraw& draw, const ImageInfo* info, Mesh& out) {
    size_t first = out.vertices.size();
    BuildSpriteMeshFull(draw, info, out);
    const Rect& uv = draw.uvRect;
    if (uv == Rect{0, 0, 1, 1}) return;
    // uvRect counts up from the bottom; texture rows count down from the top.
    for (size_t i = first; i < out.vertices.size(); ++i) {
        Vec2& t = out.vertices[i].uv;
        float u = uv.x + t.x * uv.width;
        float up = uv.y + (1 - t.y) * uv.height;
        t = {std::clamp(u, 0.0f, 1.0f), std::clamp(1 - up, 0.0f, 1.0f)};
    }
}

namespace {
void BuildSpriteMeshFull(const SpriteDraw& draw, const ImageInfo* info, Mesh& out) {
    const Rect& r = draw.rect;
    if (r.IsEmpty()) return;
    const Affine2& m = draw.transform;
    auto vertex = [&](Vec2 p, Vec2 uv) { return MeshVertex{m.Apply(p), uv, draw.color}; };

    if (draw.filled) {
        float amount = std::clamp(draw.fillAmount, 0.0f, 1.0f);
        if (amount <= 0) return;
        if (draw.fillMethod == FillMethod::Radial360 && amount < 1) {
            AddFan(RadialPolygon(r, draw.fillOrigin, amount, draw.fillClockwise, draw.flipX,
                                 draw.flipY),
                   m, draw.color, out);
            return;
        }
        Rect shown = r;
        if (draw.fillMethod == FillMethod::Horizontal) {
            shown.width = r.width * amount;
            if (draw.fillOrigin == 1) shown.x = r.XMax() - shown.width;
        } else if (draw.fillMethod == FillMethod::Vertical) {
            shown.height = r.height * amount;
            if (draw.fillOrigin == 1) shown.y = r.YMax() - shown.height;
        }
        Vec2 p0{shown.x, shown.y}, p1{shown.XMax(), shown.y}, p2{shown.XMax(), shown.YMax()},
            p3{shown.x, shown.YMax()};
        out.AddQuad(vertex(p0, UvAt(r, p0, draw.flipX, draw.flipY)),
                    vertex(p1, UvAt(r, p1, draw.flipX, draw.flipY)),
                    vertex(p2, UvAt(r, p2, draw.flipX, draw.flipY)),
                    vertex(p3, UvAt(r, p3, draw.flipX, draw.flipY)));
        return;
    }

    if (draw.sliced && info && !info->border.IsZero()) {
        SliceGrid g = MakeSliceGrid(r, {info->width, info->height}, info->border);
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                if (g.x[i + 1] - g.x[i] <= 0 || g.y[j + 1] - g.y[j] <= 0) continue;
                auto uv = [&](int xi, int yi) {
                    float u = g.u[xi], v = g.v[yi];
                    if (draw.flipX) u = 1 - u;
                    if (draw.flipY) v = 1 - v;
                    return Vec2{u, v};
                };
                out.AddQuad(vertex({g.x[i], g.y[j]}, uv(i, j)),
                            vertex({g.x[i + 1], g.y[j]}, uv(i + 1, j)),
                            vertex({g.x[i + 1], g.y[j + 1]}, uv(i + 1, j + 1)),
                            vertex({g.x[i], g.y[j + 1]}, uv(i, j + 1)));
            }
        }
        return;
    }

    Vec2 p0{r.x, r.y}, p1{r.XMax(), r.y}, p2{r.XMax(), r.YMax()}, p3{r.x, r.YMax()};
    out.AddQuad(vertex(p0, UvAt(r, p0, draw.flipX, draw.flipY)),
                vertex(p1, UvAt(r, p1, draw.flipX, draw.flipY)),
                vertex(p2, UvAt(r, p2, draw.flipX, draw.flipY)),
                vertex(p3, UvAt(r, p3, draw.flipX, draw.flipY)));
}

}  // namespace

void BuildRectMesh(const RectDraw& draw, Mesh& out) {
    const Rect& r = draw.rect;
    if (r.IsEmpty()) return;
    float radius = std::clamp(draw.cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f);
    std::vector<Corner> poly;
    if (radius <= 0.5f) {
        poly = {{{r.x, r.y}, {}},
                {{r.XMax(), r.y}, {}},
                {{r.XMax(), r.YMax()}, {}},
                {{r.x, r.YMax()}, {}}};
    } else {
        // Enough segments per corner that the arc looks round at full-screen scale.
        int steps = std::clamp(static_cast<int>(radius / 3), 3, 16);
        Vec2 centres[4] = {{r.XMax() - radius, r.y + radius},
                           {r.XMax() - radius, r.YMax() - radius},
                           {r.x + radius, r.YMax() - radius},
                           {r.x + radius, r.y + radius}};
        for (int c = 0; c < 4; ++c) {
            float a0 = -kPi / 2 + c * kPi / 2;
            for (int s = 0; s <= steps; ++s) {
                float a = a0 + (kPi / 2) * s / steps;
                poly.push_back(
                    {{centres[c].x + std::cos(a) * radius, centres[c].y + std::sin(a) * radius},
                     {}});
            }
        }
    }
    AddFan(poly, draw.transform, draw.color, out);
}

}  // namespace engine
