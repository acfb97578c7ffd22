/*
 * Checks which parts of the canvas count as changed between two recorded frames, and how far the
 * bounds of a text reach. Each row of the first test records two frames through one Renderer and
 * hands both draw lists to ChangedAreas. The row then gives the union of the returned rectangles
 * and their number. The second test asks DrawBounds about a single text command.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/CanvasSpace.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

RectDraw Box(float x, float y, float w = 10, float h = 10) {
    return {{x, y, w, h}, {}, Color::White(), 0};
}

// What can differ between two frames: the bounds of the calls that differ,
// old and new, and nothing else.
TEST(FrameDiff, ChangedAreaHoldsTheOldAndNewBoundsOfWhatDiffers) {
    // The folder need not exist: the cases draw rectangles only, so no sprite is looked up.
    SpriteLibrary sprites("/nonexistent");
    ApproxFontMetrics metrics;
    using Draw = std::function<void(Renderer&)>;
    auto three = [](Renderer& r) {
        r.DrawRect(Box(0, 0));
        r.DrawRect(Box(100, 100));
        r.DrawRect(Box(300, 300));
    };
    struct Case {
        const char* what;
        Draw before, after;
        // Without a value, the row expects no changed area and the count is not read.
        std::optional<Rect> area;  // all the changed areas hold
        size_t count = 1;          // in so many rectangles
    };
    const Case cases[] = {
        {"the same calls", three, three, std::nullopt},
        {"one call moved", three,
         [](Renderer& r) {
             r.DrawRect(Box(0, 0));
             // Old x 100..110 and new 120..130 stay two rectangles; their union is 30 wide.
             r.DrawRect(Box(120, 100));
             r.DrawRect(Box(300, 300));
         },
         Rect{100, 100, 30, 10}, 2},
        {"two far apart changed, matched one for one", three,
         [](Renderer& r) {
             // The first and third calls both grow from 10 to 20 wide. Each gives an old and a new
             // rectangle, so four in all, while the untouched middle call adds none.
             r.DrawRect(Box(0, 0, 20));
             r.DrawRect(Box(100, 100));
             r.DrawRect(Box(300, 300, 20));
         },
         Rect{0, 0, 320, 310}, 4},
        {"a call added in the middle", three,
         [](Renderer& r) {
             r.DrawRect(Box(0, 0));
             // Everything after this call shifts by one place in the list. A count of 1 holds only
             // if the later calls are still matched with their old selves.
             r.DrawRect(Box(50, 50));
             r.DrawRect(Box(100, 100));
             r.DrawRect(Box(300, 300));
         },
         Rect{50, 50, 10, 10}},
        {"a call removed at the end", three,
         [](Renderer& r) {
             r.DrawRect(Box(0, 0));
             r.DrawRect(Box(100, 100));
         },
         Rect{300, 300, 10, 10}},
        {"the same place in another colour", three,
         [](Renderer& r) {
             r.DrawRect(Box(0, 0));
             // Old and new bounds are equal here, yet both are reported, hence a count of 2.
             r.DrawRect({{100, 100, 10, 10}, {}, Color::Black(), 0});
             r.DrawRect(Box(300, 300));
         },
         Rect{100, 100, 10, 10}, 2},
        {"a clip bounds what changed under it",
         [](Renderer& r) {
             // The clip ends at 105, so the old box 100..150 counts as 100..105 and the new box
             // 90..140 as 90..105.
             r.PushClip({0, 0, 105, 105});
             r.DrawRect(Box(100, 100, 50, 50));
             r.PopClip();
         },
         [](Renderer& r) {
             r.PushClip({0, 0, 105, 105});
             r.DrawRect(Box(90, 90, 50, 50));
             r.PopClip();
         },
         Rect{90, 90, 15, 15}, 2},
        {"a turned call takes its turned bounds", [](Renderer& r) { r.DrawRect(Box(0, 0)); },
         [](Renderer& r) {
             // The square turns about its own centre and then moves, so it covers 95..105 on both
             // axes.
             r.DrawRect({{-5, -5, 10, 10},
                         Affine2::Translate(100, 100) * Affine2::Rotate(90),
                         Color::White(),
                         0});
         },
         Rect{0, 0, 105, 105}, 2},
        {"a new clear colour changes everything", three,
         [&](Renderer& r) {
             three(r);
             r.SetClearColor(Color::White());
         },
         canvas::Bounds()},
        {"more changes than are worth keeping apart",
         [](Renderer& r) {
             // Forty boxes moving up by 5 would give eighty rectangles; they are expected as one,
             // x 0..400 and y 0..15.
             for (int i = 0; i < 40; ++i) r.DrawRect(Box(i * 10.0f, 0));
         },
         [](Renderer& r) {
             for (int i = 0; i < 40; ++i) r.DrawRect(Box(i * 10.0f, 5));
         },
         Rect{0, 0, 400, 15}},
    };
    for (const Case& c : cases) {
        Renderer r(sprites, metrics);
        r.BeginFrame();
        c.before(r);
        DrawList before = r.EndFrame();
        r.BeginFrame();
        // Starts the second frame with the first one's clear colour, so that it differs only where
        // a row sets it.
        r.SetClearColor(before.clearColor);
        c.after(r);
        std::vector<Rect> areas = ChangedAreas(before, r.EndFrame(), metrics);
        // Must stop the test on a mismatch, because the lines below read areas[0] and c.area.
        ASSERT_EQ(areas.empty(), !c.area) << c.what;
        if (areas.empty()) continue;
        EXPECT_EQ(areas.size(), c.count) << c.what;
        std::optional<Rect> area = areas[0];
        for (const Rect& a : areas) area = area->Union(a);
        EXPECT_NEAR(area->x, c.area->x, 1e-3) << c.what;
        EXPECT_NEAR(area->y, c.area->y, 1e-3) << c.what;
        EXPECT_NEAR(area->width, c.area->width, 1e-3) << c.what;
        EXPECT_NEAR(area->height, c.area->height, 1e-3) << c.what;
    }
}

// Text paints where its lines fall, which may be past its box: its bounds
// hold every line, with room for the font's overhangs.
TEST(FrameDiff, TextBoundsHoldAllItsLines) {
    ApproxFontMetrics metrics;
    TextDraw text;
    text.rect = {100, 500, 200, 20};  // room for one line of the three
    text.text = "one\ntwo\nthree";
    text.style.fontSize = 20;
    text.style.alignment = TextAnchor::UpperLeft;
    Rect bounds = DrawBounds(DrawCommand{text, 0, std::nullopt}, metrics);
    const float line = metrics.LineHeight(20, "");
    // y points up and the text hangs from the top of its box, 500 + 20 = 520. The three lines run
    // down from there, with 15 to spare above and below.
    EXPECT_NEAR(bounds.YMax(), 520 + 15, 1e-3);
    EXPECT_NEAR(bounds.y, 520 - 3 * line - 15, 1e-3);
    EXPECT_NEAR(bounds.x, 95, 1e-3);
    EXPECT_GE(bounds.XMax(), 100 + metrics.Advance("three", 20, false, "") + 5 - 1e-3);
    text.text.clear();
    // With no text there is nothing to paint, so the bounds are empty even though the box still
    // has a size.
    EXPECT_TRUE(DrawBounds(DrawCommand{text, 0, std::nullopt}, metrics).IsEmpty());
}

}  // namespace
}  // namespace engine
