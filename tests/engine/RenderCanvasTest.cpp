#include <gtest/gtest.h>

#include "engine/render/CanvasSpace.h"
#include "engine/render/Viewport.h"

namespace engine {
namespace {

struct FitCase {
    int w, h;
    float scale, offsetX, offsetY;
};

TEST(RenderCanvas, FitLetterboxesAnyWindow) {
    const FitCase cases[] = {
        {720, 1280, 1.0f, 0, 0},         // reference size
        {450, 800, 0.625f, 0, 0},        // small desktop, same shape
        {1920, 1080, 0.84375f, 656, 0},  // landscape: bars left and right
        {720, 2000, 1.0f, 0, 360},       // tall phone: bars top and bottom
        {1441, 1280, 1.0f, 360, 0},      // odd spare pixel goes to the right bar
    };
    for (const FitCase& c : cases) {
        Viewport v = Viewport::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.offsetX, c.offsetX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.offsetY, c.offsetY) << c.w << "x" << c.h;
    }
}

TEST(RenderCanvas, WindowPointsMapToCanvasWithYUp) {
    Viewport v = Viewport::Fit(1920, 1080);  // scale 0.84375, left bar 656
    struct Case {
        Vec2 window, canvas;
    } cases[] = {
        {{656, 0}, {0, 1280}},            // top-left of the canvas
        {{656, 1080}, {0, 0}},            // bottom-left
        {{960, 540}, {360.29630f, 640}},  // window centre is (almost) canvas centre
        {{0, 540}, {-777.48148f, 640}},   // in the left bar: outside the canvas
    };
    for (const Case& c : cases) {
        Vec2 p = v.WindowToCanvas(c.window);
        EXPECT_NEAR(p.x, c.canvas.x, 1e-3) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(p.y, c.canvas.y, 1e-3) << c.window.x << "," << c.window.y;
        Vec2 back = v.CanvasToWindow(p);
        EXPECT_NEAR(back.x, c.window.x, 1e-3);
        EXPECT_NEAR(back.y, c.window.y, 1e-3);
        Vec2 viaMap = v.CanvasToWindowMap().Apply(p);
        EXPECT_NEAR(viaMap.x, c.window.x, 1e-3);
        EXPECT_NEAR(viaMap.y, c.window.y, 1e-3);
    }
    EXPECT_FALSE(canvas::Bounds().Contains(v.WindowToCanvas({10, 540}).x, 640));
}

TEST(RenderCanvas, CanvasRectToWindowFlipsToTopLeftCorner) {
    Viewport v = Viewport::Fit(360, 640);                  // half size
    Rect w = v.CanvasRectToWindow({100, 1180, 200, 100});  // touches the canvas top
    EXPECT_EQ(w, (Rect{50, 0, 100, 50}));
}

TEST(RenderCanvas, WorldUnitsAreHundredPixelsFromTheCentre) {
    struct Case {
        Vec2 world, canvas;
    } cases[] = {{{0, 0}, {360, 640}}, {{1, -2}, {460, 440}}, {{-3.6f, 6.4f}, {0, 1280}}};
    for (const Case& c : cases) {
        Vec2 p = canvas::WorldToCanvas(c.world);
        EXPECT_NEAR(p.x, c.canvas.x, 1e-3);
        EXPECT_NEAR(p.y, c.canvas.y, 1e-3);
        Vec2 m = canvas::WorldToCanvasMap().Apply(c.world);
        EXPECT_NEAR(m.x, c.canvas.x, 1e-3);
        EXPECT_NEAR(m.y, c.canvas.y, 1e-3);
        Vec2 back = canvas::CanvasToWorld(p);
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
    }
}

TEST(RenderCanvas, RotationIsCounterClockwiseAboutThePivot) {
    Affine2 m = Affine2::RotateAbout({100, 100}, 90);
    Vec2 p = m.Apply({110, 100});  // right of the pivot goes above it
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 110, 1e-4);
    EXPECT_EQ(m.Apply({100, 100}), (Vec2{100, 100}));
    // Parent * child applies the child first.
    Affine2 moveThenScale = Affine2::Scale(2, 2) * Affine2::Translate(5, 0);
    EXPECT_EQ(moveThenScale.Apply({1, 1}), (Vec2{12, 2}));
}

}  // namespace
}  // namespace engine
