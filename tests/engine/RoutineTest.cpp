// Routine wait timing to the frame, stopping with the owner, nesting, errors.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Adds nothing to Component; it is there to own the routines, which start on a component and stop
// with it.
class Runner : public Component {};

// Sets a flag when the routine's frame is destroyed (finished or stopped).
struct FrameGuard {
    // Points to a flag in the test body, which has to outlive the coroutine frame holding this
    // guard.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// Members are public because the stop cases and some routines reach them through a RoutineTest
// reference or pointer.
class RoutineTest : public ::testing::Test {
public:
    Engine engine;
    Scene& scene = engine.GetScene();
    Ref<GameObject> object = scene.Create("Runner");
    Ref<Runner> runner = object->AddComponent<Runner>();

    // Steps until `resumedAt` is set or the limit passes.
    void StepUntil(const int64_t& resumedAt, int limit = 200) {
        // The routine writes resumedAt through its own pointer while this loop watches it,
        // negative meaning not yet resumed. The limit of 200 leaves room for the longest expected
        // wait, 120 frames.
        for (int i = 0; i < limit && resumedAt < 0; ++i) engine.Step();
    }
    int64_t Frame() const { return engine.GetTime().frameCount; }
};

struct WaitCase {
    const char* what;
    // Routines receive pointers as parameters, not captures. Parameters are copied into the
    // coroutine frame, while captures live in the lambda object, which may be gone by the time the
    // routine resumes.
    std::function<Routine(int64_t* resumedAt, Engine*)> make;
    float timeScale;
    int64_t expectedFramesLater;  // -1: never within the limit
};

// Has no wait of its own, so awaiting it costs no frame; co_return is what makes it a coroutine.
Routine Mark(int64_t* resumedAt, Engine* e) {
    *resumedAt = e->GetTime().frameCount;
    co_return;
}

TEST_F(RoutineTest, WaitsResumeOnTheExpectedFrame) {
    const WaitCase cases[] = {
        {"next frame",
         [](int64_t* r, Engine* e) -> Routine {
             co_await NextFrame();
             *r = e->GetTime().frameCount;
         },
         1, 1},
        {"0.5 s at 60 fps",
         [](int64_t* r, Engine* e) -> Routine {
             co_await WaitForSeconds(0.5f);
             *r = e->GetTime().frameCount;
         },
         1, 30},
        {"1 s at half speed",
         [](int64_t* r, Engine* e) -> Routine {
             // At half speed each frame adds 1/120 s of scaled time, so one second takes 120
             // frames.
             co_await WaitForSeconds(1.0f);
             *r = e->GetTime().frameCount;
         },
         0.5f, 120},
        {"zero seconds still waits a frame",
         [](int64_t* r, Engine* e) -> Routine {
             co_await WaitForSeconds(0);
             *r = e->GetTime().frameCount;
         },
         1, 1},
        {"scaled time stopped",
         [](int64_t* r, Engine* e) -> Routine {
             co_await WaitForSeconds(0.1f);
             *r = e->GetTime().frameCount;
         },
         0, -1},
        {"real time runs while scaled time is stopped",
         [](int64_t* r, Engine* e) -> Routine {
             co_await WaitForSecondsRealtime(0.5f);
             *r = e->GetTime().frameCount;
         },
         0, 30},
        {"nested routine runs to its end first",
         [](int64_t* r, Engine* e) -> Routine {
             // The inner wait takes 0.25 × 60 = 15 frames and NextFrame adds one, giving 16. Mark
             // then records the frame without adding to it.
             co_await [](Engine*) -> Routine { co_await WaitForSeconds(0.25f); }(e);
             co_await NextFrame();
             co_await Mark(r, e);
         },
         1, 16},
    };
    for (const WaitCase& tc : cases) {
        SCOPED_TRACE(tc.what);
        engine.GetTime().timeScale = tc.timeScale;
        engine.Step();
        int64_t resumedAt = -1;
        // The cases share one engine, so frame numbers keep growing and only the difference from
        // here is compared.
        const int64_t startFrame = Frame();
        RoutineHandle h = runner->StartRoutine(tc.make(&resumedAt, &engine));
        EXPECT_TRUE(h);
        StepUntil(resumedAt);
        if (tc.expectedFramesLater < 0) {
            EXPECT_EQ(resumedAt, -1);
            // This routine is still waiting and holds a pointer to this iteration's resumedAt.
            // Left running, it could resume in a later case where scaled time moves again, and
            // write to a variable that no longer exists.
            runner->StopRoutine(h);
        } else {
            EXPECT_EQ(resumedAt - startFrame, tc.expectedFramesLater);
            EXPECT_FALSE(h);  // finished: the handle reads null
        }
    }
}

TEST_F(RoutineTest, WaitUntilTestsFromTheNextFrameAndResumesWhenTrue) {
    bool flag = true;
    int checks = 0;
    int64_t resumedAt = -1;
    engine.Step();
    const int64_t start = Frame();
    runner->StartRoutine([](bool* f, int* n, int64_t* r, Engine* e) -> Routine {
        // The comma expression counts the call, then returns the flag.
        co_await WaitUntil([f, n] { return ++*n, *f; });
        *r = e->GetTime().frameCount;
    }(&flag, &checks, &resumedAt, &engine));
    // The flag is already true, so zero checks here shows that the condition is not tested at the
    // start, and the resume one frame later is the earliest possible.
    EXPECT_EQ(checks, 0);
    engine.Step();
    EXPECT_EQ(resumedAt, start + 1);

    flag = false;
    resumedAt = -1;
    runner->StartRoutine([](bool* f, int64_t* r, Engine* e) -> Routine {
        co_await WaitUntil([f] { return *f; });
        *r = e->GetTime().frameCount;
    }(&flag, &resumedAt, &engine));
    for (int i = 0; i < 5; ++i) engine.Step();
    EXPECT_EQ(resumedAt, -1);
    flag = true;
    engine.Step();
    // Resumes within the same step that first sees the flag true, with no extra frame of delay.
    EXPECT_EQ(resumedAt, Frame());
}

TEST_F(RoutineTest, WaitForFixedUpdateResumesRightAfterTheNextFixedStep) {
    int64_t stepAtResume = -1;
    bool inFixed = false;
    engine.Step();  // frame 1: no fixed step yet
    const int64_t stepsBefore = engine.GetTime().fixedStepCount;
    runner->StartRoutine([](int64_t* s, bool* f, Engine* e) -> Routine {
        co_await WaitForFixedUpdate();
        *s = e->GetTime().fixedStepCount;
        *f = e->GetTime().inFixedStep;
    }(&stepAtResume, &inFixed, &engine));
    engine.Step();
    // The count has grown by exactly one and inFixedStep is still set, so the resume happens
    // inside the fixed phase and not later in the frame.
    EXPECT_EQ(stepAtResume, stepsBefore + 1);
    EXPECT_TRUE(inFixed);
}

struct StopCase {
    const char* what;
    std::function<void(RoutineTest&)> stop;
};

TEST_F(RoutineTest, RoutineStopsWithItsOwner) {
    const StopCase cases[] = {
        {"component disabled", [](RoutineTest& t) { t.runner->SetEnabled(false); }},
        {"object deactivated", [](RoutineTest& t) { t.object->SetActive(false); }},
        {"parent deactivated",
         [](RoutineTest& t) {
             Ref<GameObject> parent = t.scene.Create("Parent");
             t.object->SetParent(parent);
             parent->SetActive(false);
         }},
        {"component destroyed", [](RoutineTest& t) { t.scene.Destroy(Ref<Component>(t.runner)); }},
        {"object destroyed", [](RoutineTest& t) { t.scene.Destroy(t.object); }},
        {"StopAllRoutines", [](RoutineTest& t) { t.runner->StopAllRoutines(); }},
    };
    for (const StopCase& tc : cases) {
        SCOPED_TRACE(tc.what);
        // Earlier cases leave their object disabled, deactivated or destroyed, so each case starts
        // with a new one.
        object = scene.Create("Runner");
        runner = object->AddComponent<Runner>();
        bool frameGone = false;
        int ticks = 0;
        RoutineHandle h = runner->StartRoutine([](bool* gone, int* n) -> Routine {
            FrameGuard guard{gone};
            for (;;) {
                ++*n;
                co_await NextFrame();
            }
        }(&frameGone, &ticks));
        engine.Step();
        // One tick comes from StartRoutine, which runs up to the first wait, and one from the
        // step.
        EXPECT_EQ(ticks, 2);
        tc.stop(*this);
        // Checked before any further step: stopping destroys the suspended frame, and with it the
        // guard, during the call itself.
        EXPECT_TRUE(frameGone);
        EXPECT_FALSE(h);
        engine.Step();
        EXPECT_EQ(ticks, 2);
    }
}

TEST_F(RoutineTest, RoutineMayDestroyItsOwnObject) {
    bool frameGone = false;
    bool afterDestroy = false;
    runner->StartRoutine([](RoutineTest* t, bool* gone, bool* after) -> Routine {
        FrameGuard guard{gone};
        co_await NextFrame();
        t->scene.Destroy(t->object);
        *after = true;  // still runs: teardown waits for the pass to end
        co_await NextFrame();
        ADD_FAILURE() << "resumed after its owner was destroyed";
    }(this, &frameGone, &afterDestroy));
    engine.Step();
    EXPECT_TRUE(afterDestroy);
    // The routine was suspended at its second wait when teardown came, so the guard ran because
    // the frame was destroyed, not because the body finished.
    EXPECT_TRUE(frameGone);
    EXPECT_FALSE(object);
    EXPECT_EQ(engine.GetRoutines().GetRunningCount(), 0u);
}

TEST_F(RoutineTest, AwakeMayStartARoutine) {
    struct Starter : Component {
        int ticks = 0;
        RoutineHandle handle;
        // Tick is static and gets a pointer to the member. That pointer stays valid because the
        // routine stops when its component is destroyed.
        void Awake() override { handle = StartRoutine(Tick(&ticks)); }
        static Routine Tick(int* n) {
            for (;;) {
                ++*n;
                co_await NextFrame();
            }
        }
    };
    Ref<Starter> s = scene.Create("S")->AddComponent<Starter>();
    EXPECT_TRUE(s->handle);
    engine.Step();
    // One tick ran inside Awake and one in the step.
    EXPECT_EQ(s->ticks, 2);
}

TEST_F(RoutineTest, StartingOnAnInactiveComponentFails) {
    object->SetActive(false);
    LogCapture log;
    // The body is irrelevant here: the call is refused with a null handle and one log line.
    RoutineHandle h = runner->StartRoutine([]() -> Routine { co_return; }());
    EXPECT_FALSE(h);
    EXPECT_EQ(log.Count("StartRoutine on a component that is not active"), 1);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithOneErrorLine) {
    int64_t continued = 0;
    LogCapture log;
    RoutineHandle h = runner->StartRoutine([](int64_t* c) -> Routine {
        // The exception leaves the inner routine through this co_await and ends the outer one as
        // well, so the assignment after it is not reached.
        co_await [](int64_t*) -> Routine {
            co_await NextFrame();
            throw std::runtime_error("bad step");
        }(c);
        *c = 1;  // the awaiting routine ends too
    }(&continued));
    engine.Step();
    EXPECT_FALSE(h);
    EXPECT_EQ(continued, 0);
    // Step itself does not throw. The error becomes a log line with the owner's object name and
    // the exception's message.
    EXPECT_EQ(log.Count("routine: Runner: bad step"), 1);
}

TEST_F(RoutineTest, RunsSynchronouslyUpToTheFirstWait) {
    int stage = 0;
    runner->StartRoutine([](int* s) -> Routine {
        *s = 1;
        co_await NextFrame();
        *s = 2;
    }(&stage));
    // No step has been taken yet, so stage 1 can only have been set inside StartRoutine.
    EXPECT_EQ(stage, 1);
    engine.Step();
    EXPECT_EQ(stage, 2);
}

}  // namespace
