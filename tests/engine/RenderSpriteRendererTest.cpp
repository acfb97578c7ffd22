#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// A headless engine whose frames leave their draw list in Graphics.
class SpriteRendererTest : public ::testing::Test {
protected:
    Engine engine_;
    Scene& scene_ = engine_.GetScene();
    Graphics& graphics_ = engine_.GetGraphics();

    Ref<SpriteRenderer> Make(const char* name, const char* sprite, int order = 0,
                             Ref<GameObject> parent = {}) {
        Ref<GameObject> go = scene_.Create(name, parent);
        Ref<SpriteRenderer> r = go->AddComponent<SpriteRenderer>();
        EXPECT_TRUE(r->SetSprite("UI", sprite)) << sprite;
        r->SetSortingOrder(order);
        return r;
    }
    // Sprite names of the last frame, bottom first.
    std::vector<std::string> Drawn() {
        std::vector<std::string> out;
        for (const DrawCommand& c : graphics_.GetLastFrame().commands) {
            if (const auto* s = std::get_if<SpriteDraw>(&c.what))
                out.push_back(graphics_.GetSprites().Get(s->sprite)->name);
        }
        return out;
    }
    // Canvas corners of the one sprite drawn last frame.
    std::vector<Vec2> Corners() {
        const auto& d = std::get<SpriteDraw>(graphics_.GetLastFrame().commands.at(0).what);
        Mesh m;
        BuildSpriteMesh(d, &graphics_.GetSprites().Get(d.sprite)->info, m);
        std::vector<Vec2> out;
        for (const MeshVertex& v : m.vertices) out.push_back(v.position);
        return out;
    }
};

TEST_F(SpriteRendererTest, DrawsBySortingOrderThenEnableOrder) {
    Ref<SpriteRenderer> ballA = Make("A", "Style1_Ball1", 1);
    Make("Tube", "Style1_buret", 0);
    Ref<SpriteRenderer> ballB = Make("B", "Style1_Ball2", 1);
    Make("Top", "Style1_Ball3", 5);
    engine_.Step();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Style1_buret", "Style1_Ball1", "Style1_Ball2",
                                                 "Style1_Ball3"}));

    // Re-enabled, A now comes after B among equals; a hidden object and a destroyed one are gone.
    ballA->SetEnabled(false);
    ballA->SetEnabled(true);
    scene_.Find("Top")->SetActive(false);
    scene_.Destroy(Ref<GameObject>(&ballB->GetGameObject()));
    engine_.Step();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Style1_buret", "Style1_Ball1"}));
    EXPECT_EQ(graphics_.GetSpriteCount(), 2u);
}

TEST_F(SpriteRendererTest, PlacesThePictureAtTheWorldTransform) {
    struct Case {
        const char* name;
        Vec3 parentPos;
        float parentRot;
        Vec3 pos;
        Vec3 scale;
        Vec2 size;                      // world units; zero = native 96 px
        Vec2 firstCorner, thirdCorner;  // canvas: local bottom-left and top-right
    } cases[] = {
        {"native size at the centre", {}, 0, {0, 0, 0}, {1, 1, 1}, {}, {312, 592}, {408, 688}},
        {"moved one unit right, two up", {}, 0, {1, 2, 0}, {1, 1, 1}, {}, {412, 792}, {508, 888}},
        {"set size and scale", {}, 0, {0, 0, 0}, {2, 1, 1}, {1, 1}, {260, 590}, {460, 690}},
        // The parent turns a quarter to the left: the child's +x points up.
        {"child of a turned parent",
         {0, -1, 0},
         90,
         {1, 0, 0},
         {1, 1, 1},
         {1, 2},
         {460, 590},
         {260, 690}},
    };
    for (const Case& c : cases) {
        scene_.DestroyAllRoots();
        Ref<GameObject> parent = scene_.Create("Parent");
        parent->SetLocalPosition(c.parentPos);
        parent->SetLocalEulerAngles({0, 0, c.parentRot});
        Ref<SpriteRenderer> r = Make("Ball", "Style1_Ball1", 0, parent);
        r->GetGameObject().SetLocalPosition(c.pos);
        r->GetGameObject().SetLocalScale(c.scale);
        r->SetSize(c.size);
        engine_.Step();
        std::vector<Vec2> corners = Corners();
        ASSERT_EQ(corners.size(), 4u) << c.name;
        EXPECT_NEAR(corners[0].x, c.firstCorner.x, 1e-3) << c.name;
        EXPECT_NEAR(corners[0].y, c.firstCorner.y, 1e-3) << c.name;
        EXPECT_NEAR(corners[2].x, c.thirdCorner.x, 1e-3) << c.name;
        EXPECT_NEAR(corners[2].y, c.thirdCorner.y, 1e-3) << c.name;
    }
}

TEST_F(SpriteRendererTest, HitTestFindsTheTopmostRaycastTarget) {
    Ref<SpriteRenderer> tube = Make("Tube", "Style1_buret", 0);  // 1.2 x 4.4 units at the centre
    tube->GetGameObject().SetLocalEulerAngles({0, 0, 90});       // lying down: 4.4 wide, 1.2 high
    Make("Ball", "Style1_Ball1", 1);                             // 0.96 square at the centre
    Ref<SpriteRenderer> glow = Make("Glow", "Style1_Ball2", 2);
    glow->SetRaycastTarget(false);  // a decoration over everything
    struct Case {
        Vec2 point;
        const char* hit;  // null: nothing
    } cases[] = {
        {{360, 640}, "Ball"},   // ball over tube; the glow does not catch taps
        {{560, 640}, "Tube"},   // along the lying tube, outside the ball
        {{360, 760}, nullptr},  // above the lying tube: only an upright one would reach here
        {{-5, 640}, nullptr},   // in a letterbox bar
    };
    for (const Case& c : cases) {
        Ref<GameObject> hit = graphics_.HitTest(c.point);
        if (c.hit) {
            ASSERT_TRUE(hit) << c.point.x << "," << c.point.y;
            EXPECT_EQ(hit->GetName(), c.hit);
        } else {
            EXPECT_FALSE(hit) << c.point.x << "," << c.point.y;
        }
    }
    // The UI's own test goes first when it answers.
    Ref<GameObject> button = scene_.Create("Button");
    graphics_.SetUiHitTest([&](Vec2 p) { return p.y > 600 ? button : Ref<GameObject>(); });
    EXPECT_EQ(graphics_.HitTest({360, 640}), button);
    EXPECT_EQ(graphics_.HitTest({360, 595})->GetName(), "Ball");
}

TEST_F(SpriteRendererTest, DrawersFollowTheSceneAndCannotLeakAClip) {
    Make("Ball", "Style1_Ball1");
    int ui = graphics_.AddDrawer([](Renderer& r) {
        r.SetLayer(kOverlayLayer);
        r.PushClip({0, 0, 100, 100});  // never popped
        r.DrawRect({{0, 0, 50, 50}, {}, Color::White(), 0});
    });
    graphics_.AddDrawer([](Renderer& r) {
        r.SetLayer(kSceneLayer - 1);  // a backdrop under the bottles
        r.DrawRect({{0, 0, 720, 1280}, {}, Color::Black(), 0});
    });
    engine_.Step();
    const DrawList& list = graphics_.GetLastFrame();
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].layer, kSceneLayer - 1);
    EXPECT_FALSE(list.commands[0].clip);  // the first drawer's clip ended with it
    EXPECT_TRUE(std::holds_alternative<SpriteDraw>(list.commands[1].what));
    EXPECT_EQ(list.commands[2].layer, kOverlayLayer);
    graphics_.RemoveDrawer(ui);
    engine_.Step();
    EXPECT_EQ(graphics_.GetLastFrame().commands.size(), 2u);
}

TEST_F(SpriteRendererTest, MissingSpriteDrawsNothingAndSaysSo) {
    LogCapture log;
    Ref<GameObject> go = scene_.Create("Ball");
    Ref<SpriteRenderer> r = go->AddComponent<SpriteRenderer>();
    EXPECT_FALSE(r->SetSprite("UI", "Style99_Ball1"));
    EXPECT_FALSE(r->SetSprite("UI", "Style99_Ball1"));
    engine_.Step();
    EXPECT_TRUE(graphics_.GetLastFrame().commands.empty());
    EXPECT_FALSE(graphics_.HitTest({360, 640}));
    EXPECT_EQ(log.Count("Style99_Ball1"), 1);  // once per name, not per lookup
}

// A window leaves an unchanged frame on screen, so every change that shows
// must count as one and a frame that looks the same must not.
TEST_F(SpriteRendererTest, FrameChangedFollowsWhatShows) {
    Ref<SpriteRenderer> ball = Make("Ball", "Style1_Ball1");
    Ref<SpriteRenderer> made = scene_.Create("Made")->AddComponent<SpriteRenderer>();
    auto pixels = [](uint8_t value) { return std::vector<uint8_t>(2 * 2 * 4, value); };
    made->SetSprite(graphics_.GetSprites().SetPixels("qr", 2, 2, pixels(0)));
    engine_.Step();
    EXPECT_TRUE(graphics_.FrameChanged()) << "the first frame";

    struct Case {
        const char* what;
        std::function<void()> change;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"a move",
         [&] {
             ball->GetGameObject().SetLocalPosition({0.5f, 0, 0});
         },
         true},
        {"a move to where it is",
         [&] {
             ball->GetGameObject().SetLocalPosition({0.5f, 0, 0});
         },
         false},
        {"a tint",
         [&] {
             ball->SetColor({1, 1, 1, 0.5f});
         },
         true},
        {"a flip", [&] { ball->SetFlipX(true); }, true},
        {"another picture", [&] { ball->SetSprite("UI", "Style1_Ball2"); }, true},
        {"hidden", [&] { ball->GetGameObject().SetActive(false); }, true},
        {"new pixels, same handle",
         [&] { graphics_.GetSprites().SetPixels("qr", 2, 2, pixels(9)); }, true},
        {"the clear colour", [&] { graphics_.SetClearColor(Color::White()); }, true},
        {"a drawer's text",
         [&] {
             graphics_.AddDrawer([](Renderer& r) {
                 r.DrawText({{0, 0, 100, 40}, {}, "90", TextStyle{}});
             });
         },
         true},
        {"the same text again", [] {}, false},
    };
    for (const Case& c : cases) {
        c.change();
        engine_.Step();
        EXPECT_EQ(graphics_.FrameChanged(), c.shows) << c.what;
    }
}

}  // namespace
}  // namespace engine
