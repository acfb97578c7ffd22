// One frame runs its steps in the documented order: queued work, Start,
// fixed steps, input, Update, routines, tweens, LateUpdate, scene load.

#include <gtest/gtest.h>

#include "engine/EngineTestSupport.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/driver/Driver.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

using namespace engine;
using enginetest::Journal;

namespace {

class Probe : public Component, public IPointerClickHandler {
public:
    Journal* journal = nullptr;
    bool armed = false;

    void OnPointerClick(const PointerEvent&) override { Note("input"); }

protected:
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }

private:
    void Note(const char* what) {
        if (armed) journal->push_back(what);
    }
};

Routine NoteNextFrame(Journal* journal) {
    co_await NextFrame();
    journal->push_back("routine");
}

TEST(FrameOrderTest, StepsRunInOrderWithinOneFrame) {
    Journal journal;
    Driver driver;
    Engine& engine = driver.GetEngine();
    engine.RegisterScene("Next", [&](Scene&) { journal.push_back("scene load"); });
    Ref<GameObject> object = driver.GetScene().Create("Probe");
    Ref<Probe> probe = object->AddComponent<Probe>();
    probe->journal = &journal;
    engine.GetInput().SetHitTest([object](Vec2) { return object; });
    // A tween's first update only starts it, so this one fires in frame 2.
    engine.GetTweens().DelayedCall(0.01f, [&] { journal.push_back("tween"); });
    driver.Step();  // frame 1: Start runs unarmed; no fixed step is owed yet

    // Arm everything for frame 2, which owes one fixed step.
    probe->armed = true;
    probe->StartRoutine(NoteNextFrame(&journal));
    engine.GetMainThreadQueue().Post([&] { journal.push_back("queue"); });
    driver.Push(InputEvent::Pointer(InputEventType::PointerDown, {1, 1}));
    driver.Push(InputEvent::Pointer(InputEventType::PointerUp, {1, 1}));
    Ref<GameObject> late = driver.GetScene().Create("Late");
    Ref<Probe> lateProbe = late->AddComponent<Probe>();
    lateProbe->journal = &journal;
    lateProbe->armed = true;
    engine.GetMainThreadQueue().Post([&] { engine.LoadScene("Next"); });

    driver.Step();
    EXPECT_EQ(journal,
              (Journal{"queue", "Start", "FixedUpdate", "FixedUpdate", "input", "Update", "Update",
                       "routine", "tween", "LateUpdate", "LateUpdate", "scene load"}));
}

}  // namespace

namespace {

// Overrides one per-frame hook each: the scene stops calling the empty
// defaults, and must keep calling the one each class fills in.
class FixedOnly : public Component {
public:
    int calls = 0;

protected:
    void FixedUpdate() override { ++calls; }
};
class UpdateOnly : public Component {
public:
    int calls = 0;

protected:
    void Update() override { ++calls; }
};
class LateOnly : public Component {
public:
    int calls = 0;

protected:
    void LateUpdate() override { ++calls; }
};

}  // namespace

TEST(FrameOrderTest, EachFilledHookKeepsRunningWhenTheOthersAreEmpty) {
    Driver driver;
    Ref<GameObject> object = driver.GetScene().Create("Hooks");
    Ref<FixedOnly> fixed = object->AddComponent<FixedOnly>();
    Ref<UpdateOnly> update = object->AddComponent<UpdateOnly>();
    Ref<LateOnly> late = object->AddComponent<LateOnly>();
    driver.Step(30);  // half a second: 30 frames, 25 fixed steps
    EXPECT_EQ(update->calls, 30);
    EXPECT_EQ(late->calls, 30);
    EXPECT_GE(fixed->calls, 24);
    // Turned off and on again, a component still gets the hook it fills in.
    update->SetEnabled(false);
    driver.Step(2);
    update->SetEnabled(true);
    driver.Step(3);
    EXPECT_EQ(update->calls, 33);
}
