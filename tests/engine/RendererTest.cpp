/*
 * Records draw calls in a renderer and reads back the command list from EndFrame, checking layer
 * order, clip nesting, shifts and the dropping of calls that would show nothing. Each test opens a
 * frame with BeginFrame, changes layer, clip or shift state between calls, then closes the frame
 * and inspects what was kept. That state affects the calls made after it, so the order of
 * statements within a test is part of what is being tested.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

class RendererTest : public ::testing::Test {
protected:
    SpriteLibrary sprites_{"/nonexistent"};
    ApproxFontMetrics metrics_;
    // Built from the two members above, which must stay declared first because members are
    // initialised in declaration order.
    Renderer renderer_{sprites_, metrics_};

    // Draws a rectangle tagged by its width, so the order can be read back.
    void Mark(float tag) { renderer_.DrawRect({{0, 0, tag, 10}, {}, Color::White(), 0}); }
    // Ends the frame as a side effect, so it comes after the last Mark. std::get throws on a
    // command that is not a rectangle, so tests that use this may submit only rectangles.
    std::vector<float> Order() {
        std::vector<float> out;
        for (const DrawCommand& c : renderer_.EndFrame().commands) {
            out.push_back(std::get<RectDraw>(c.what).rect.width);
        }
        return out;
    }
};

TEST_F(RendererTest, LayersDrawInOrderAndKeepSubmissionOrderWithin) {
    renderer_.BeginFrame();
    renderer_.SetLayer(10);  // UI submitted first
    Mark(1);
    Mark(2);
    renderer_.SetLayer(0);  // scene objects after it, but drawn below
    Mark(3);
    Mark(4);
    renderer_.SetLayer(-5);  // a wallpaper canvas behind everything
    Mark(5);
    renderer_.SetLayer(10);
    Mark(6);
    // Layers sort as -5, 0, 10, giving 5, then 3 and 4, then 1 and 2. Mark 6 returns to layer 10
    // and lands behind the calls already there.
    EXPECT_EQ(Order(), (std::vector<float>{5, 3, 4, 1, 2, 6}));
    renderer_.BeginFrame();
    EXPECT_TRUE(renderer_.GetFrame().commands.empty());
    EXPECT_EQ(renderer_.GetLayer(), 0);
}

TEST_F(RendererTest, ClipsNestByIntersectionAndEmptyClipsDropCalls) {
    renderer_.BeginFrame();
    Mark(1);
    renderer_.PushClip({0, 0, 100, 100});
    renderer_.PushClip({50, 50, 100, 100});
    Mark(2);
    renderer_.PushClip({500, 500, 10, 10});  // no overlap: nothing inside shows
    Mark(3);
    // These two pops remove the empty clip and the one at 50,50, so mark 4 sees only the outermost
    // clip.
    renderer_.PopClip();
    renderer_.PopClip();
    Mark(4);
    renderer_.PopClip();
    Mark(5);
    const DrawList& list = renderer_.EndFrame();
    // Mark 3 was dropped, so indices 2 and 3 hold marks 4 and 5.
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_FALSE(list.commands[0].clip);
    // The inner clip spans 50..150 and the outer 0..100 on each axis; they share 50..100, hence a
    // size of 50.
    EXPECT_EQ(list.commands[1].clip, (Rect{50, 50, 50, 50}));
    EXPECT_EQ(list.commands[2].clip, (Rect{0, 0, 100, 100}));
    EXPECT_FALSE(list.commands[3].clip);
}

TEST_F(RendererTest, AShiftMovesEveryKindOfCallAndItsClipButNotTheirLayout) {
    renderer_.BeginFrame();
    renderer_.SetShift({6, -2});
    const Affine2 turned = Affine2::Rotate(90);
    renderer_.DrawRect({{0, 0, 10, 10}, turned, Color::White(), 0});
    renderer_.PushClip({0, 0, 100, 100});
    renderer_.DrawSprite({SpriteHandle{}, {0, 0, 10, 10}, {}});
    TextStyle style;
    renderer_.DrawText({{0, 0, 10, 10}, {}, "shake", style});
    renderer_.PopClip();
    renderer_.SetShift({});
    Mark(1);
    const DrawList& list = renderer_.EndFrame();
    ASSERT_EQ(list.commands.size(), 4u);
    // Moved after its own turn: the rectangle stays turned about its place.
    EXPECT_EQ(std::get<RectDraw>(list.commands[0].what).transform,
              Affine2::Translate(6, -2) * turned);
    EXPECT_EQ(std::get<RectDraw>(list.commands[0].what).rect, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(std::get<SpriteDraw>(list.commands[1].what).transform, Affine2::Translate(6, -2));
    EXPECT_EQ(list.commands[1].clip, (Rect{6, -2, 100, 100}));
    EXPECT_EQ(std::get<TextDraw>(list.commands[2].what).transform, Affine2::Translate(6, -2));
    EXPECT_TRUE(std::get<RectDraw>(list.commands[3].what).transform.IsIdentity());
}

TEST_F(RendererTest, InvisibleCallsAreNotRecorded) {
    renderer_.BeginFrame();
    renderer_.DrawRect({{0, 0, 10, 10}, {}, Color::Clear(), 0});
    renderer_.DrawRect({{0, 0, 0, 10}, {}, Color::White(), 0});
    SpriteDraw empty;
    empty.rect = {0, 0, 10, 10};
    // The rectangle has area, and the shift test records a sprite with this same default handle,
    // so the zero fill amount is what drops this one.
    empty.filled = true;
    empty.fillAmount = 0;
    renderer_.DrawSprite(empty);
    renderer_.DrawText({{0, 0, 10, 10}, {}, "", {}});
    TextDraw text{{0, 0, 100, 40}, {}, "hello", {}};
    renderer_.DrawText(text);
    const DrawList& list = renderer_.EndFrame();
    EXPECT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.CountTexts(), 1u);
}

}  // namespace
}  // namespace engine
