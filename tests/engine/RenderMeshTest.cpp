/*
 * Checks the triangles built for sprites and rectangles: nine-slice grids, partial fills,
 * transforms and rounded corners. Most tests build a Mesh from a draw description and compare its
 * covered area with a worked-out value, adding vertex counts, corner positions or a sample point
 * where area alone says too little. Positions have y pointing up, while the texture's v is counted
 * from the top, so the two run in opposite directions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Covered area of a mesh, from its triangles.
float Area(const Mesh& m) {
    float area = 0;
    // Adding 2 on the left keeps an empty index list from wrapping the unsigned size below zero.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        // Half the cross product of two edges; abs makes the winding irrelevant. Overlapping
        // triangles count twice, so a mesh that overlaps itself comes out too large.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

struct SliceCase {
    const char* name;
    Rect dst;
    SliceBorder border;
    // Grid lines from left to right and from bottom to top, outer edges included.
    float x[4], y[4];
};

TEST(RenderMesh, SliceGridKeepsBordersAndShrinksThemWhenTooSmall) {
    const Vec2 native{100, 60};
    // When both borders fit they keep their size: in "offset" the x lines are 50 + 20 = 70 and 150
    // - 30 = 120. Otherwise both shrink by one factor, per axis. In the last row 30 + 10 must fit
    // in 10, so the factor is 0.25 and the borders become 7.5 and 2.5, meeting at 7.5.
    const SliceCase cases[] = {
        {"stretched wide", {0, 0, 300, 60}, {20, 10, 20, 10}, {0, 20, 280, 300}, {0, 10, 50, 60}},
        {"offset", {50, 100, 100, 100}, {20, 10, 30, 15}, {50, 70, 120, 150}, {100, 110, 185, 200}},
        {"narrower than both borders",
         {0, 0, 20, 60},
         {20, 10, 20, 10},
         {0, 10, 10, 20},
         {0, 10, 50, 60}},
        {"uneven borders shrink alike",
         {0, 0, 100, 10},
         {10, 30, 10, 10},
         {0, 10, 90, 100},
         {0, 7.5f, 7.5f, 10}},
    };
    for (const SliceCase& c : cases) {
        SliceGrid g = MakeSliceGrid(c.dst, native, c.border);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(g.x[i], c.x[i], 1e-3) << c.name << " x" << i;
            EXPECT_NEAR(g.y[i], c.y[i], 1e-3) << c.name << " y" << i;
        }
    }
    // Texture coordinates come from the picture's own border, whatever the size drawn.
    SliceGrid g = MakeSliceGrid({0, 0, 20, 60}, native, {20, 10, 30, 15});
    // 20 / 100 and (100 - 30) / 100, although the drawn width of 20 has no room for these borders.
    EXPECT_FLOAT_EQ(g.u[1], 0.2f);
    EXPECT_FLOAT_EQ(g.u[2], 0.7f);
    EXPECT_FLOAT_EQ(g.v[1], 1 - 10 / 60.0f);  // bottom border, v counted from the top
    EXPECT_FLOAT_EQ(g.v[2], 15 / 60.0f);
}

TEST(RenderMesh, SlicedSpriteCoversItsRectangleWithNineCells) {
    ImageInfo info{ImageFormat::Svg, 100, 60, {20, 10, 20, 10}};
    SpriteDraw d;
    d.rect = {0, 0, 300, 90};
    d.sliced = true;
    Mesh m;
    BuildSpriteMesh(d, &info, m);
    // Each cell has four vertices of its own; the 16 grid points are not shared between cells.
    EXPECT_EQ(m.vertices.size(), 9u * 4u);
    EXPECT_NEAR(Area(m), 300 * 90, 1e-2);
    // Without a border the sliced flag draws one quad.
    ImageInfo plain{ImageFormat::Svg, 100, 60, {}};
    Mesh simple;
    BuildSpriteMesh(d, &plain, simple);
    EXPECT_EQ(simple.vertices.size(), 4u);
}

struct FillCase {
    const char* name;
    FillMethod method;
    // The meaning depends on the method: for Horizontal 0 is left and 1 is right, for Vertical 1
    // is top, for Radial360 0 is bottom and 2 is top.
    FillOrigin origin;
    float amount;
    bool clockwise;
    float area;      // share of the rectangle covered
    Vec2 mustCover;  // a point (in the 200x100 rectangle) that shows
};

TEST(RenderMesh, FillsShowTheRightShareFromTheRightSide) {
    // Radial angles are measured as if the rectangle were a square. An eighth of a turn from the
    // bottom therefore ends exactly in the corner (0, 0), and its triangle is 100 * 50 / 2 = 2500
    // of 20000, or 0.125.
    const FillCase cases[] = {
        {"horizontal from left", FillMethod::Horizontal, 0, 0.25f, true, 0.25f, {10, 50}},
        {"horizontal from right", FillMethod::Horizontal, 1, 0.25f, true, 0.25f, {190, 50}},
        {"vertical from top", FillMethod::Vertical, 1, 0.5f, true, 0.5f, {100, 90}},
        {"radial quarter from top, clockwise",
         FillMethod::Radial360,
         2,
         0.25f,
         true,
         0.25f,
         {150, 75}},
        {"radial quarter from top, anticlockwise",
         FillMethod::Radial360,
         2,
         0.25f,
         false,
         0.25f,
         {50, 75}},
        {"radial eighth reaches the corner",
         FillMethod::Radial360,
         0,
         0.125f,
         true,
         0.125f,
         {60, 5}},
        // The cut follows the angle, so off the corners the share is not the amount:
        // the missing tenth of a turn is a triangle of tan(36 deg) / 8 of the square.
        {"radial most of a turn", FillMethod::Radial360, 0, 0.9f, true, 1 - 0.0908178f, {150, 50}},
        {"amount above one is whole", FillMethod::Horizontal, 0, 3.0f, true, 1.0f, {190, 50}},
    };
    for (const FillCase& c : cases) {
        SpriteDraw d;
        d.rect = {0, 0, 200, 100};
        d.filled = true;
        d.fillMethod = c.method;
        d.fillOrigin = c.origin;
        d.fillAmount = c.amount;
        d.fillClockwise = c.clockwise;
        Mesh m;
        BuildSpriteMesh(d, nullptr, m);
        EXPECT_NEAR(Area(m) / (200 * 100), c.area, 1e-3) << c.name;
        // Area cannot tell the left quarter from the right one, so a point on the expected side
        // must be covered too.
        bool covered = false;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                 cc = m.vertices[m.indices[i + 2]].position, p = c.mustCover;
            auto side = [](Vec2 p0, Vec2 p1, Vec2 q) {
                return (p1.x - p0.x) * (q.y - p0.y) - (q.x - p0.x) * (p1.y - p0.y);
            };
            float s0 = side(a, b, p), s1 = side(b, cc, p), s2 = side(cc, a, p);
            // The point is inside when it lies on the same side of all three edges. Either sign
            // will do, as the winding is not fixed here, and zero counts points on an edge.
            if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) covered = true;
        }
        EXPECT_TRUE(covered) << c.name;
        // Texture coordinates follow positions, so the fill reveals the picture rather than
        // squeezing it.
        for (const MeshVertex& v : m.vertices) {
            EXPECT_NEAR(v.uv.x, v.position.x / 200, 1e-4) << c.name;
            EXPECT_NEAR(v.uv.y, 1 - v.position.y / 100, 1e-4) << c.name;
        }
    }
}

TEST(RenderMesh, TransformAndFlipMoveCornersAndTextureCoordinates) {
    SpriteDraw d;
    d.rect = {-50, -50, 100, 100};
    // The right-hand factor applies first: the sprite turns about its own origin and then moves.
    // The other way round, its centre would land at (-640, 360).
    d.transform = Affine2::Translate(360, 640) * Affine2::Rotate(90);
    d.flipX = true;
    d.color = {1, 0, 0, 0.5f};
    Mesh m;
    BuildSpriteMesh(d, nullptr, m);
    ASSERT_EQ(m.vertices.size(), 4u);
    // Local bottom-left (-50, -50) turns to (+50, -50) around the pivot; flipped, it shows u = 1.
    EXPECT_NEAR(m.vertices[0].position.x, 410, 1e-3);
    EXPECT_NEAR(m.vertices[0].position.y, 590, 1e-3);
    // The flip changes u only; v stays 1 at the bottom edge.
    EXPECT_EQ(m.vertices[0].uv, (Vec2{1, 1}));
    EXPECT_EQ(m.vertices[0].color, d.color);
}

TEST(RenderMesh, RoundedRectangleLosesOnlyItsCorners) {
    // Each corner loses a square of side r less a quarter circle, (4 - pi) * r * r for all four. A
    // radius of 20 takes off about 343.
    struct Case {
        float radius, area;
    } cases[] = {
        {0, 200 * 100},
        {20, 200 * 100 - (4 - 3.14159265f) * 400},
        {500, 200 * 100 - (4 - 3.14159265f) * 2500},  // clamped to half the height: a pill
    };
    for (const Case& c : cases) {
        RectDraw d;
        d.rect = {0, 0, 200, 100};
        d.cornerRadius = c.radius;
        Mesh m;
        BuildRectMesh(d, m);
        // Straight edges only approximate the arcs, hence one percent of leeway. That is about 197
        // for radius 20, still less than the 343 cut away, so square corners would fail.
        EXPECT_NEAR(Area(m), c.area, c.area * 0.01f) << c.radius;
    }
}

}  // namespace
}  // namespace engine
