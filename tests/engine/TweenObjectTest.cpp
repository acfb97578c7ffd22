/*
 * Runs the tween shortcuts on real scene objects and components and checks both the values and the
 * frame on which they arrive. A shortcut hands its tween to the manager of the current engine, and
 * engine.Step() then moves it along with the scene. At 60 frames a second the first step is time
 * zero, so 0.5 s ends on the 31st step. Other tests cover what ends a tween early, such as a
 * destroyed object, an explicit kill or the end of the engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// A transparency group as the UI has them.
class Group : public Component {
public:
    // The class implements no tween interface. Fade accepts it for this getter and setter alone,
    // so their names must stay as they are.
    float GetAlpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }

private:
    float alpha_ = 1;
};

// Placed by anchors, as UI objects are.
class Anchored : public Component {
public:
    // AnchorMove likewise needs only this pair of methods on the component.
    Vec2 GetAnchoredPosition() const { return position_; }
    void SetAnchoredPosition(Vec2 p) { position_ = p; }

private:
    Vec2 position_{0, 640};
};

class TweenObjectTest : public ::testing::Test {
public:
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }

    enginetest::Journal journal;  // outlives the engine, whose teardown writes to it
    Engine engine;
    Scene& scene = engine.GetScene();
};

TEST_F(TweenObjectTest, ShortcutsReachTheirEndValuesOnTime) {
    struct Case {
        std::string name;
        std::function<Tween(Ref<GameObject>)> make;
        std::function<Vec3(GameObject&)> read;
        Vec3 end;
    };
    // The rows share one ball and run in order, each from where the last one ended. "Move x keeps
    // y" expects y = 4 because the first row left it there, so rows can't be moved or removed
    // without changing the ones after them.
    const std::vector<Case> cases = {
        {"move",
         [](Ref<GameObject> o) {
             return Tweens::Move(o, {3, 4, 0}, 0.5f);
         },
         [](GameObject& o) { return o.GetPosition(); },
         {3, 4, 0}},
        {"move x keeps y",
         [](Ref<GameObject> o) { return Tweens::MoveX(o, 6, 0.5f); },
         [](GameObject& o) { return o.GetPosition(); },
         {6, 4, 0}},
        {"move y keeps x",
         [](Ref<GameObject> o) { return Tweens::MoveY(o, -1, 0.5f); },
         [](GameObject& o) { return o.GetPosition(); },
         {6, -1, 0}},
        {"local move",
         [](Ref<GameObject> o) {
             return Tweens::LocalMove(o, {1, 1, 0}, 0.5f);
         },
         [](GameObject& o) { return o.GetLocalPosition(); },
         {1, 1, 0}},
        {"local move x",
         [](Ref<GameObject> o) { return Tweens::LocalMoveX(o, 2, 0.5f); },
         [](GameObject& o) { return o.GetLocalPosition(); },
         {2, 1, 0}},
        {"local move y",
         [](Ref<GameObject> o) { return Tweens::LocalMoveY(o, 5, 0.5f); },
         [](GameObject& o) { return o.GetLocalPosition(); },
         {2, 5, 0}},
        {"scale",
         [](Ref<GameObject> o) { return Tweens::Scale(o, 1.2f, 0.5f); },
         [](GameObject& o) { return o.GetLocalScale(); },
         {1.2f, 1.2f, 1.2f}},
        {"local rotate",
         [](Ref<GameObject> o) {
             return Tweens::LocalRotate(o, {0, 90, 0}, 0.5f);
         },
         [](GameObject& o) { return o.GetLocalEulerAngles(); },
         {0, 90, 0}},
        {"rotate z",
         [](Ref<GameObject> o) { return Tweens::RotateZ(o, -180, 0.5f); },
         [](GameObject& o) { return Vec3(0, 0, o.GetRotationZ()); },
         {0, 0, -180}},
    };
    // Under a moved, scaled parent, so world and local values differ.
    Ref<GameObject> parent = scene.Create("Board");
    // With this parent the ball's world position (1, 2, 0) is (-4.5, 1, 0) locally: (1 - 10) / 2
    // and 2 / 2. A shortcut that mixed up the two spaces would miss its end value.
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 1});
    Ref<GameObject> ball = scene.Create("Ball", parent);
    ball->SetPosition({1, 2, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int completedOn = -1;
        // The number of the frame that the next Step will run, so completedOn counts from the
        // tween's own frame 0.
        int64_t first = engine.GetTime().frameCount + 1;
        // The callback writes to variables of this loop pass, so the tween has to end within the
        // 31 steps below.
        c.make(ball).OnComplete([&] { completedOn = int(engine.GetTime().frameCount - first); });
        Steps(31);
        EXPECT_EQ(completedOn, 30);
        Vec3 v = c.read(*ball);
        EXPECT_NEAR(v.x, c.end.x, 1e-4f);
        EXPECT_NEAR(v.y, c.end.y, 1e-4f);
        EXPECT_NEAR(v.z, c.end.z, 1e-4f);
    }
}

TEST_F(TweenObjectTest, TweenStartedInUpdateEndsThirtyFramesLater) {
    Ref<GameObject> ball = scene.Create("Ball");
    auto recorder = ball->AddComponent<enginetest::Recorder>(&journal, "ball");
    int64_t startedOn = -1, completedOn = -1;
    recorder->onUpdate = [&] {
        // Update runs every frame, but the tween must be started only once.
        if (startedOn >= 0) return;
        startedOn = engine.GetTime().frameCount;
        Tweens::Move(ball, {0, 5, 0}, 0.5f).OnComplete([&] {
            completedOn = engine.GetTime().frameCount;
        });
    };
    Steps(40);
    // The frame that creates the tween is its time zero, even when it is created in the middle of
    // Update. The 0.5 s then take 30 more frames.
    EXPECT_EQ(completedOn - startedOn, 30);
    EXPECT_EQ(ball->GetPosition(), Vec3(0, 5, 0));
}

TEST_F(TweenObjectTest, DestroyedObjectEndsItsTweensQuietly) {
    Ref<GameObject> ball = scene.Create("Ball");
    Ref<Group> group = ball->AddComponent<Group>();
    int kills = 0, completes = 0;
    // The object is reached in three ways: directly, through one of its components, and as the
    // target of a sequence. Destroying it must end all three.
    Tweens::Move(ball, {5, 0, 0}, 1).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
    Tweens::Fade(group, 0, 1).OnKill([&] { ++kills; });
    auto seq = Tweens::Sequence();
    // SetTarget ties the whole sequence to the ball. The callback at its end belongs to no object,
    // so without the target nothing would link it to the ball's life.
    seq.Append(Tweens::Scale(ball, 2, 0.5f)).AppendCallback([&] { ++completes; }).SetTarget(ball);
    Steps(10);
    scene.Destroy(ball);
    // Long enough for each of the tweens to have reached its end. Only the two with OnKill count
    // as kills, and no completion may be reported.
    Steps(60);  // the sanitizer build turns any late call into a failure
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(seq);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenObjectTest, KillTweensOfAnObjectLeavesOthersRunning) {
    Ref<GameObject> a = scene.Create("A");
    Ref<GameObject> b = scene.Create("B");
    Tween ta = Tweens::Move(a, {1, 0, 0}, 1);
    Tween tb = Tweens::Move(b, {1, 0, 0}, 1);
    Steps(5);
    EXPECT_TRUE(Tweens::IsTweening(a.GetId()));
    // The result is the number of tweens killed. Passing true moves them to their end values
    // first, so a stands at x = 1 after only five steps.
    EXPECT_EQ(Tweens::KillTweensOf(a, true), 1);
    EXPECT_EQ(a->GetPosition(), Vec3(1, 0, 0));  // completed on the way out
    EXPECT_FALSE(ta);
    EXPECT_TRUE(tb);
}

TEST_F(TweenObjectTest, FadeUsesTheGroupAlphaOrTheColourAlpha) {
    Ref<GameObject> tip = scene.Create("Tip");
    Ref<Group> group = tip->AddComponent<Group>();
    Ref<SpriteRenderer> sprite = tip->AddComponent<SpriteRenderer>();
    sprite->SetColor({1, 0.5f, 0.25f, 0});
    group->SetAlpha(0);
    Tweens::Fade(group, 1, 0.2f).SetEase(Ease::Linear);
    Tweens::Fade(sprite, 1, 0.2f).SetEase(Ease::Linear);
    // Seven steps are six frames of time, 0.1 s, which is half of the 0.2 s fade.
    Steps(7);
    EXPECT_NEAR(group->GetAlpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(sprite->GetColor().a, 0.5f, 1e-5f);
    Steps(6);
    EXPECT_EQ(group->GetAlpha(), 1.0f);
    EXPECT_EQ(sprite->GetColor(), (Color{1, 0.5f, 0.25f, 1}));  // the tint is left alone
}

TEST_F(TweenObjectTest, ColorToTweensEveryChannelAndYoyoLoopsComeBack) {
    Ref<GameObject> item = scene.Create("Shine");
    Ref<SpriteRenderer> sprite = item->AddComponent<SpriteRenderer>();
    sprite->SetColor({0, 0, 0, 0.2f});
    Tweens::ColorTo(sprite, Color::White(), 0.5f).SetLoops(2, LoopType::Yoyo);
    Steps(31);
    EXPECT_NEAR(sprite->GetColor().r, 1, 1e-5f);
    EXPECT_NEAR(sprite->GetColor().a, 1, 1e-5f);
    // 0.25 s into the way back the progress is 0.5 again, and OutQuad makes that 0.75. Red is then
    // 0.75 and alpha 0.2 + 0.8 * 0.75 = 0.8.
    Steps(15);
    EXPECT_NEAR(sprite->GetColor().r, 0.75f, 1e-5f);  // on the way back, OutQuad
    EXPECT_NEAR(sprite->GetColor().a, 0.8f, 1e-5f);
    Steps(15);
    EXPECT_EQ(sprite->GetColor(), (Color{0, 0, 0, 0.2f}));
}

TEST_F(TweenObjectTest, AnchorMoveSlidesAUiObjectIn) {
    Ref<GameObject> dialog = scene.Create("Dialog");
    Ref<Anchored> rect = dialog->AddComponent<Anchored>();
    Tweens::AnchorMove(rect, {0, -100}, 0.3f).SetEase(Ease::Linear);
    // Nine frames of time are 0.15 s, half the move, so y has covered 370 of the 740 units between
    // 640 and -100.
    Steps(10);
    EXPECT_NEAR(rect->GetAnchoredPosition().y, 640 - 740 * 0.5f, 1e-3f);
    Steps(9);
    EXPECT_EQ(rect->GetAnchoredPosition(), (Vec2{0, -100}));
}

TEST_F(TweenObjectTest, UnscaledTweensRunWhileTheGameIsStopped) {
    Ref<GameObject> dialog = scene.Create("Dialog");
    Ref<GameObject> ball = scene.Create("Ball");
    // SetUpdate(true) puts this tween on unscaled time. The other one follows timeScale and gets
    // no time at all while it is 0.
    Tweens::LocalMoveY(dialog, -100, 0.3f).SetUpdate(true);
    Tweens::LocalMoveY(ball, -100, 0.3f);
    engine.GetTime().timeScale = 0;
    Steps(19);
    EXPECT_EQ(dialog->GetLocalPosition().y, -100.0f);
    EXPECT_EQ(ball->GetLocalPosition().y, 0.0f);
}

TEST_F(TweenObjectTest, ShakeStaysWithinItsStrengthAndEndsWhereItStarted) {
    Ref<GameObject> board = scene.Create("Board");
    board->SetLocalPosition({5, 5, 0});
    bool done = false;
    Tweens::Shake(board, 0.2f, 0.5f).OnComplete([&] { done = true; });
    // Tracks the largest offset over the whole shake. The lower bound shows that the board really
    // moved, and the small margin on the upper one allows for float rounding.
    float farthest = 0;
    while (!done) {
        engine.Step();
        farthest = std::max(farthest, Vec3::Distance(board->GetLocalPosition(), {5, 5, 0}));
    }
    EXPECT_GT(farthest, 0.1f);
    EXPECT_LE(farthest, 0.2f + 1e-5f);
    EXPECT_EQ(board->GetLocalPosition(), Vec3(5, 5, 0));
}

TEST(TweenEngineTest, TheEngineOwnsItsManager) {
    // The handle and the value are declared outside the engine's block. The tween's functions can
    // use the value until the engine ends, and the handle can be tested afterwards.
    Tween t;
    float value = 0;
    {
        Engine engine;
        t = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1, 0.5f);
        EXPECT_EQ(&Tweens::Manager(), &engine.GetTweens());
        for (int i = 0; i < 10; ++i) engine.Step();
        EXPECT_GT(value, 0.0f);
        EXPECT_TRUE(t);
    }
    EXPECT_FALSE(t);  // gone with its engine
    {
        Engine second;  // a new engine has a new manager
        t = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 0, 0.5f);
        EXPECT_EQ(&Tweens::Manager(), &second.GetTweens());
        for (int i = 0; i < 31; ++i) second.Step();
        EXPECT_EQ(value, 0.0f);
        // A hand-made manager does not take the shortcuts from the engine.
        {
            TweenManager local;
            EXPECT_EQ(&Tweens::Manager(), &second.GetTweens());
        }
        // Nested engines: the shortcuts follow the current (newest) engine.
        {
            Engine inner;
            EXPECT_EQ(&Tweens::Manager(), &inner.GetTweens());
        }
        // When the newest engine ends, the shortcuts go back to the one before it, which is still
        // alive.
        EXPECT_EQ(&Tweens::Manager(), &second.GetTweens());
    }
}

}  // namespace
}  // namespace engine
