#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "TempDir.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/render/CanvasSpace.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// A picture repainted only where frames differ must come out exactly as one
// painted whole. Soft gradients make every filtered stretch show if it is
// sampled another way, and the scene has what cuts badly: pictures at
// fractional sizes, a list cut by its clip, hard-edged and flipped pictures,
// turned ones, 9-slices, fills, text, see-through layers, calls that come and go.
class SdlRepaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = temp_.Path();
        std::filesystem::create_directories(root_ / "UI");
        Write("UI/Sky.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="72" height="128">
            <defs><linearGradient id="g" x1="0" y1="0" x2="0.3" y2="1">
            <stop offset="0" stop-color="#103060"/><stop offset="1" stop-color="#F0A040"/></linearGradient></defs>
            <rect width="72" height="128" fill="url(#g)"/></svg>)svg");
        Write("UI/Ball.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
            <defs><radialGradient id="g" cx="0.35" cy="0.3" r="0.7">
            <stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#C02060"/></radialGradient></defs>
            <circle cx="32" cy="32" r="30" fill="url(#g)" fill-opacity="0.85"/></svg>)svg");
        Write("UI/Card.svg",
              R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60" data-border="14">
            <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">
            <stop offset="0" stop-color="#30C080"/><stop offset="1" stop-color="#2040A0"/></linearGradient></defs>
            <rect x="1" y="1" width="58" height="58" rx="13" fill="url(#g)" stroke="#FFFFFF" stroke-width="2"/></svg>)svg");
        library_ = std::make_unique<SpriteLibrary>(root_.string());
        std::vector<uint8_t> code;
        for (int i = 0; i < 8 * 8; ++i) {
            bool on = (i * 7 + i / 8) % 3 == 0;
            code.insert(code.end(), {uint8_t(on ? 20 : 240), uint8_t(on ? 20 : 240), 30, 255});
        }
        code_ = library_->SetPixels("code", 8, 8, code, false);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel) << text;
    }
    SpriteDraw Sprite(const char* name, Rect rect) {
        SpriteDraw d;
        d.sprite = library_->LoadSprite("UI", name);
        d.rect = rect;
        return d;
    }

    // Frame `t` of a menu-like scene: most of it holds still, some of it
    // moves; from frame 16 on only a light blinks and a late visitor comes
    // and goes.
    void Scene(Renderer& r, int frame) {
        const int t = std::min(frame, 15);
        r.DrawSprite(Sprite("Sky", {-3, -2, 727, 1285}));  // a little past the canvas
        // A list cut by its clip, scrolled now and then.
        r.PushClip({40, 300, 640, 430});
        float scroll = t < 8 ? 0 : 17.5f;
        for (int i = 0; i < 12; ++i) {
            SpriteDraw card = Sprite("Card", {60.0f + (i % 3) * 207.3f,
                                              250.0f + (i / 3) * 131.7f + scroll, 190.6f, 118.2f});
            card.sliced = true;
            r.DrawSprite(card);
            r.DrawSprite(Sprite("Ball", {90.0f + (i % 3) * 207.3f,
                                         270.0f + (i / 3) * 131.7f + scroll, 61.3f, 61.3f}));
        }
        r.PopClip();
        r.DrawRect({{0, 700, 720, 90}, {}, Color{0, 0, 0, 0.35f}, 12});
        // The ball hops over everything, squashed as it lands.
        float hop = std::abs(std::sin(t * 0.45f));
        float squash = hop < 0.2f ? 1.15f : 1.0f;
        r.DrawSprite(
            Sprite("Ball", {300 - 40 * squash, 280 + 520 * hop, 80 * squash, 80 / squash}));
        // A flipped and a hard-edged picture next to its path.
        SpriteDraw flipped = Sprite("Ball", {320, 520, 90.5f, 70.25f});
        flipped.flipX = true;
        r.DrawSprite(flipped);
        SpriteDraw code;
        code.sprite = code_;
        code.rect = {190, 640, 101, 101};
        r.DrawSprite(code);
        // One turned now and then, and a timer filling up.
        SpriteDraw turned = Sprite("Card", {-50, -50, 100, 100});
        turned.transform = Affine2::Translate(560, 1000) * Affine2::Rotate((t / 6) * 33.0f);
        r.DrawSprite(turned);
        SpriteDraw timer = Sprite("Ball", {100, 950, 120, 120});
        timer.filled = true;
        timer.fillMethod = FillMethod::Radial360;
        timer.fillAmount = 0.1f + 0.15f * (t / 5);
        r.DrawSprite(timer);
        // A light blinking in a corner every frame.
        r.DrawRect(
            {{20, 20, 40, 40}, {}, frame % 2 ? Color{1, 1, 0, 0.8f} : Color{0, 1, 1, 0.6f}, 8});
        // Badges left alone until a late visitor lands on some of them.
        for (int i = 0; i < 5; ++i)
            r.DrawSprite(Sprite("Ball", {245 + i * 90.7f, 1060, 70.3f, 70.3f}));
        if (frame >= 17 && frame < 21) r.DrawSprite(Sprite("Ball", {330, 1050, 60, 60}));
        // A card that comes and goes, a panel that grows.
        if (t >= 5 && t < 11) r.DrawSprite(Sprite("Ball", {500, 820, 140, 140}));
        SpriteDraw panel = Sprite("Card", {30, 1120, 200.0f + 10 * (t / 3), 90});
        panel.sliced = true;
        r.DrawSprite(panel);
        if (hasFont_) {
            TextDraw countdown;
            countdown.rect = {360, 1170, 320, 60};
            countdown.text = "00:0" + std::to_string(9 - t / 4);
            countdown.style.fontSize = 40;
            countdown.style.alignment = TextAnchor::MiddleCenter;
            r.DrawText(countdown);
            TextDraw label;  // unsnapped: scaled with its button
            label.rect = {-100, -20, 200, 40};
            label.text = "开始 Play";
            label.style.fontSize = 30;
            label.style.alignment = TextAnchor::MiddleCenter;
            label.transform = Affine2::Translate(330, 470) * Affine2::Scale(1.07f, 1.07f);
            r.DrawText(label);
            TextDraw still;  // the hop passes over it
            still.rect = {200, 330, 200, 50};
            still.text = "<b>Daily</b> 每日";
            still.style.fontSize = 34;
            r.DrawText(still);
        }
    }

    tubesort_test::TempDir temp_{"tubesort-repaint"};
    std::filesystem::path root_;
    std::unique_ptr<SpriteLibrary> library_;
    SpriteHandle code_;
    bool hasFont_ = !FindGameFont().path.empty();
};

int DifferentPixels(const SDL_Surface* a, const SDL_Surface* b) {
    int n = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) +
                                                           y * a->pitch);
        const auto* rb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) +
                                                           y * b->pitch);
        for (int x = 0; x < a->w; ++x) n += ra[x] != rb[x];
    }
    return n;
}

// Paints `list` on `part` whole the first time (no frame before it) and, after
// that, only where it changed since `before`; returns the pixels repainted.
int PaintWhereChanged(SdlOffscreen& part, const DrawList& before, const DrawList& list,
                      bool first) {
    if (first) {
        part.Paint(list);
        return part.GetSurface()->w * part.GetSurface()->h;
    }
    int pixels = 0;
    for (const SDL_Rect& rect : part.PaintAreas(list, ChangedAreas(before, list, part.GetText())))
        pixels += rect.w * rect.h;
    return pixels;
}

// Every pixel text inks lies inside its bounds, or a repaint would leave
// some of it behind.
TEST_F(SdlRepaintTest, TextPaintsInsideItsBounds) {
    if (!hasFont_) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    struct Case {
        const char* text;
        float size, lineSpacing;
        TextAnchor alignment;
        Affine2 transform;
    };
    const Case cases[] = {
        {"Level 12", 48, 1, TextAnchor::MiddleCenter, {}},
        {"每日奖励 jgpqy", 40, 1, TextAnchor::UpperLeft, {}},
        {"<b>Bold</b> <i>slanted</i> WWW", 44, 1, TextAnchor::LowerRight, {}},
        {"one\ntwo lines past the box\nthree", 36, 0.6f, TextAnchor::UpperCenter, {}},
        {"Scaled 关卡", 30, 1, TextAnchor::MiddleLeft,
         Affine2::Translate(360, 640) * Affine2::Scale(1.4f, 1.4f) *
             Affine2::Translate(-360, -640)},
        {"Turned 转", 30, 1, TextAnchor::MiddleCenter, Affine2::RotateAbout({360, 640}, 20)},
    };
    for (auto [w, h] : {std::pair{720, 1280}, {518, 921}}) {
        for (const Case& c : cases) {
            SdlOffscreen off(*library_, w, h);
            Renderer r(*library_, off.GetText());
            r.BeginFrame();
            TextDraw text;
            text.rect = {160, 610, 400, 60};
            text.text = c.text;
            text.style.fontSize = c.size;
            text.style.lineSpacing = c.lineSpacing;
            text.style.alignment = c.alignment;
            text.transform = c.transform;
            r.DrawText(text);
            const DrawList& list = r.EndFrame();
            off.Paint(list);
            Rect b =
                off.GetViewport().CanvasRectToWindow(DrawBounds(list.commands[0], off.GetText()));
            int inked = 0, outside = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    Color p = off.PixelAt(x, y);
                    if (p.r + p.g + p.b < 0.02f) continue;
                    ++inked;
                    outside += x < b.x - 1 || x > b.XMax() + 1 || y < b.y - 1 || y > b.YMax() + 1;
                }
            }
            EXPECT_GT(inked, 100) << c.text;
            EXPECT_EQ(outside, 0) << c.text << " at " << w << "x" << h;
        }
    }
}

TEST_F(SdlRepaintTest, FramesRepaintedWhereTheyChangedMatchFramesPaintedWhole) {
    for (auto [w, h] : {std::pair{720, 1280}, {518, 921}, {450, 800}, {600, 900}}) {
        SdlOffscreen whole(*library_, w, h), part(*library_, w, h);
        ASSERT_TRUE(whole.IsValid() && part.IsValid());
        Renderer renderer(*library_, part.GetText());
        DrawList before;
        int small = 0;
        for (int t = 0; t < 24; ++t) {
            renderer.BeginFrame();
            // Once the clear colour changes: all of it, whatever else changed.
            renderer.SetClearColor(t == 12 ? Color{0.3f, 0.1f, 0.2f, 1}
                                           : Color{0.1f, 0.1f, 0.2f, 1});
            Scene(renderer, t);
            const DrawList& list = renderer.EndFrame();
            whole.Paint(list);
            const int pixels = PaintWhereChanged(part, before, list, t == 0);
            if (t > 0) small += pixels < w * h / 3;
            before = list;
            ASSERT_EQ(DifferentPixels(whole.GetSurface(), part.GetSurface()), 0)
                << w << "x" << h << ", frame " << t;
        }
        // Most frames change little: the repaint must be partial to be tested at all.
        EXPECT_GE(small, 12) << w << "x" << h;
    }
}

// A picture blown up to billions of pixels (a runaway tween) under a light
// that blinks: the repaint around the light still paints it as a whole frame.
TEST_F(SdlRepaintTest, HugePicturesRepaintAsTheyPaintWhole) {
    for (float half : {3e9f, 1e20f, 3e38f}) {
        SdlOffscreen whole(*library_, 720, 1280), part(*library_, 720, 1280);
        Renderer renderer(*library_, part.GetText());
        DrawList before;
        for (int t = 0; t < 3; ++t) {
            renderer.BeginFrame();
            renderer.DrawSprite(Sprite("Ball", {360 - half, 640 - half, 2 * half, 2 * half}));
            renderer.DrawRect(
                {{20, 20, 40, 40}, {}, t % 2 ? Color{1, 1, 0, 0.8f} : Color{0, 1, 1, 0.6f}, 8});
            const DrawList& list = renderer.EndFrame();
            whole.Paint(list);
            const int pixels = PaintWhereChanged(part, before, list, t == 0);
            if (t > 0) {
                EXPECT_LT(pixels, 720 * 1280 / 3) << half;
            }
            before = list;
            EXPECT_EQ(DifferentPixels(whole.GetSurface(), part.GetSurface()), 0)
                << half << ", frame " << t;
        }
    }
}

}  // namespace
}  // namespace engine
