/*
 * Builds objects from templates that carry a TweenAnimation and steps a real engine to see what
 * the animation does to position, scale, rotation, alpha and colour. Properties go in as a map of
 * names and values, Instantiate turns them into a live component, and the tests read the object
 * back after a known number of frames. The first frame of an animation shows its start value, so a
 * length of n frames needs n + 1 steps. Group and Tint stand for the things that can be faded or
 * tinted.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TweenAnimation.h"

namespace engine {
namespace {

// Gives Fade something to drive through IAlphaTarget. The alpha starts at 0.5, so a start value
// that was really read from the target differs from both 0 and 1.
class Group : public Component, public IAlphaTarget {
public:
    float GetAlpha() const override { return alpha_; }
    void SetAlpha(float alpha) override { alpha_ = alpha; }

private:
    float alpha_ = 0.5f;
};

// Has a colour but no separate alpha, so Fade has to work on the alpha channel here. That channel
// starts at 0.25 while the others start at 1, which tells them apart.
class Tint : public Component, public IColorTarget {
public:
    Color GetColor() const override { return color_; }
    void SetColor(Color color) override { color_ = color; }

private:
    Color color_{1, 1, 1, 0.25f};
};

class TweenAnimationTest : public ::testing::Test {
public:
    // Templates name their components by text, so the names must be registered before Make
    // instantiates a node. This runs again for each test with the same names.
    TweenAnimationTest() {
        ComponentRegistry::Register<TweenAnimation>("TweenAnimation");
        ComponentRegistry::Register<Group>("TestGroup");
        ComponentRegistry::Register<Tint>("TestTint");
    }
    // An object with one animation of the given properties (and extra components).
    Ref<GameObject> Make(PropertyValue properties, std::string extra = {}) {
        TemplateNode node("Star");
        // The move cases count on this start: a relative move of 5 in y ends at 7.
        node.position = {1, 2, 0};
        if (!extra.empty()) node.AddComponent(extra);
        node.AddComponent("TweenAnimation", std::move(properties));
        return engine.GetResources().Instantiate(node);
    }
    static PropertyValue Props(std::initializer_list<std::pair<std::string, PropertyValue>> items) {
        PropertyValue map = PropertyValue::MakeMap();
        for (const auto& [key, value] : items) map.Set(key, value);
        return map;
    }
    static PropertyValue List(std::initializer_list<float> items) {
        PropertyValue list = PropertyValue::MakeList();
        for (float f : items) list.Append(f);
        return list;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }

    Engine engine;
};

TEST_F(TweenAnimationTest, TemplatePropertiesSetTheTween) {
    // The whole run is 0.25 s of delay and two loops of 0.5 s, so 75 frames after the first one.
    // The checks fall at the end of the delay, halfway out, at the far end and back home.
    Ref<GameObject> star = Make(Props({{"kind", "LocalMove"},
                                       {"to", List({3, 2, 0})},
                                       {"duration", 0.5f},
                                       {"delay", 0.25f},
                                       {"ease", "Linear"},
                                       {"loops", 2},
                                       {"loopType", "Yoyo"}}));
    Steps(1 + 15);  // its first frame, then the delay
    EXPECT_NEAR(star->GetLocalPosition().x, 1, 1e-4f);
    Steps(15);
    EXPECT_NEAR(star->GetLocalPosition().x, 2, 1e-4f);
    Steps(15);
    EXPECT_NEAR(star->GetLocalPosition().x, 3, 1e-4f);
    Steps(30);
    EXPECT_EQ(star->GetLocalPosition(), Vec3(1, 2, 0));  // yoyo: back at the start
    EXPECT_FALSE(star->GetComponent<TweenAnimation>()->IsPlaying());
}

TEST_F(TweenAnimationTest, RestartReplaysFromTheRecordedStart) {
    Ref<GameObject> star = Make(Props(
        {{"kind", "Scale"}, {"to", List({2, 2, 1})}, {"duration", 1.0f}, {"ease", "Linear"}}));
    Ref<TweenAnimation> anim = star->GetComponent<TweenAnimation>();
    Steps(31);
    EXPECT_NEAR(star->GetLocalScale().x, 1.5f, 1e-4f);
    // Restart puts the start value back at once, before another frame runs. It uses the scale
    // recorded at the first play and not the 1.5 reached by now.
    anim->Restart();  // as a screen does when it is shown again
    EXPECT_EQ(star->GetLocalScale(), Vec3::One());
    Steps(61);
    EXPECT_EQ(star->GetLocalScale(), Vec3(2, 2, 1));
    // Works on an animation that has already finished: the start value returns and nothing plays.
    anim->Rewind();
    EXPECT_EQ(star->GetLocalScale(), Vec3::One());
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(TweenAnimationTest, StartEndAndTargetOfEachKind) {
    // One row per kind: the extra component it needs, how to read the animated number, and its
    // value on the first and last frame. With isFrom the roles swap, so "to" is the start and the
    // object's own scale the end.
    struct Case {
        std::string name;
        PropertyValue properties;
        std::string extra;
        std::function<float(GameObject&)> read;
        float start, end;
    };
    const Case cases[] = {
        {"pop in from 0", Props({{"kind", "Scale"}, {"to", List({0, 0, 0})}, {"isFrom", true}}), "",
         [](GameObject& o) { return o.GetLocalScale().x; }, 0, 1},
        {"relative move", Props({{"kind", "Move"}, {"to", List({0, 5, 0})}, {"relative", true}}),
         "", [](GameObject& o) { return o.GetPosition().y; }, 2, 7},
        {"rotate", Props({{"kind", "LocalRotate"}, {"to", List({0, 0, 90})}}), "",
         [](GameObject& o) { return o.GetLocalEulerAngles().z; }, 0, 90},
        {"fade a group", Props({{"kind", "Fade"}, {"alpha", 0.0f}}), "TestGroup",
         [](GameObject& o) { return o.GetComponent<Group>()->GetAlpha(); }, 0.5f, 0},
        {"fade a tint", Props({{"kind", "Fade"}, {"alpha", 1.0f}}), "TestTint",
         [](GameObject& o) { return o.GetComponent<Tint>()->GetColor().a; }, 0.25f, 1},
        {"tint", Props({{"kind", "Color"}, {"color", List({0, 0, 0, 1})}}), "TestTint",
         [](GameObject& o) { return o.GetComponent<Tint>()->GetColor().r; }, 1, 0},
        {"tint by text", Props({{"kind", "Color"}, {"color", "#FF000080"}}), "TestTint",
         [](GameObject& o) { return o.GetComponent<Tint>()->GetColor().g; }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyValue props = c.properties;
        props.Set("duration", 0.5f);
        Ref<GameObject> star = Make(props, c.extra);
        Steps(1);
        EXPECT_NEAR(c.read(*star), c.start, 1e-5f);
        Steps(30);
        EXPECT_NEAR(c.read(*star), c.end, 1e-5f);
        engine.GetScene().Destroy(star);
    }
}

TEST_F(TweenAnimationTest, DisablingStopsItAndEnablingPlaysItAgain) {
    Ref<GameObject> star = Make(Props({{"kind", "LocalMoveX"}}));  // unknown: stays Scale
    // Set after Instantiate but before the first step, and still used as the end value, so the
    // tween must not read it any earlier.
    star->GetComponent<TweenAnimation>()->to = Vec3(3, 3, 3);
    Steps(10);
    star->SetActive(false);
    // Ten steps leave the scale part of the way. The 60 steps that follow would finish the
    // animation if it still ran while inactive.
    float held = star->GetLocalScale().x;
    Steps(60);
    EXPECT_EQ(star->GetLocalScale().x, held);
    star->SetActive(true);
    EXPECT_EQ(star->GetLocalScale(), Vec3::One());  // back to its start, then forward again
    Steps(61);
    EXPECT_EQ(star->GetLocalScale(), Vec3(3, 3, 3));
}

TEST_F(TweenAnimationTest, UnknownNamesAndMissingTargetsAreLogged) {
    LogCapture log;
    // Bad names are reported while the template is instantiated, so no step is needed before the
    // checks. A missing target shows up only after the object has run.
    Make(Props({{"kind", "Wobble"}, {"ease", "OutBounc"}, {"loopType", "PingPong"}}));
    EXPECT_TRUE(log.Contains("kind: unknown value \"Wobble\""));
    EXPECT_TRUE(log.Contains("ease: unknown value \"OutBounc\""));
    EXPECT_TRUE(log.Contains("loopType: unknown value \"PingPong\""));
    log.Clear();
    Ref<GameObject> bare = Make(Props({{"kind", "Fade"}}));
    Steps(2);
    EXPECT_TRUE(log.Contains("Star: TweenAnimation Fade finds nothing to fade"));
    EXPECT_TRUE(bare);
}

}  // namespace
}  // namespace engine
