/*
 * Drives a TweenManager with hand-picked frame times and checks when tweens start, step, loop,
 * complete and die, and what value they leave. The fixture holds the manager and one float; tests
 * build tweens on it, call Update through Frame or Frames, then read the float, the handle and
 * counters set by callbacks. The Update that starts a tween adds no time to it, so most tests run
 * one Frame() first and then n frames for n * dt of progress. The first Update argument is scaled
 * time and the second unscaled. Callbacks capture test locals by reference, so a tween still
 * running must not be updated after those locals are gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Misuse.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// As a float this is slightly more than 1/60, so plain summing of frame times drifts. Tests that
// expect an end on an exact frame rely on the manager absorbing that.
constexpr float kFrame = 1.0f / 60;

// A manager driven frame by frame, and a float to animate.
class TweenTest : public ::testing::Test {
public:
    // Nothing is read here: the getter runs when the tween starts, so a test may still change
    // `value` after this call. The ease is left at the default, OutQuad, so tests that check a
    // linear midpoint set Ease::Linear themselves.
    Tween ValueTo(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // One frame; the first call after a tween is made is the frame that made it.
    void Frame(float dt = kFrame) { tweens.Update(dt, dt); }
    // Gives a full n * dt of progress only if the tween has already started; otherwise the first
    // of the n frames is spent on the start.
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // Frames run (after the creation frame) until `done` holds; -1 if never within `limit`.
    int FramesUntil(const std::function<bool()>& done, float dt = kFrame, int limit = 10000) {
        // Not counted and not tested against `done`, so a condition that already holds after this
        // frame is still reported as 1.
        Frame(dt);
        for (int frame = 1; frame <= limit; ++frame) {
            Frame(dt);
            if (done()) return frame;
        }
        return -1;
    }

    TweenManager tweens;
    float value = 0;
};

// [SECTION] Timing

TEST_F(TweenTest, EndsOnItsExactFrame) {
    // `frame` counts from 0, the creation frame, so a tween of n frames completes on frame n and a
    // zero-duration one on frame 0.
    struct Case {
        std::string name;
        float dt;
        std::function<Tween(TweenTest&)> make;
        int frame;
    };
    // Delays and loops add up in frames: 0.2 s + 0.3 s is 12 + 18 = 30, and three 0.1 s loops are
    // 3 * 6 = 18. The yoyo case has an odd loop count so that it too ends at 1, which the shared
    // check on the end value needs.
    const std::vector<Case> cases = {
        {"0.5 s at 60 fps", kFrame, [](TweenTest& t) { return t.ValueTo(1, 0.5f); }, 30},
        {"0.2 s delay then 0.3 s", kFrame,
         [](TweenTest& t) { return t.ValueTo(1, 0.3f).SetDelay(0.2f); }, 30},
        {"0.5 s at 120 fps", 1.0f / 120, [](TweenTest& t) { return t.ValueTo(1, 0.5f); }, 60},
        // 25 x 0.02f sums to just under 0.5 in any precision.
        {"0.5 s in 0.02 s frames", 0.02f, [](TweenTest& t) { return t.ValueTo(1, 0.5f); }, 25},
        {"1 s at 30 fps", 1.0f / 30, [](TweenTest& t) { return t.ValueTo(1, 1.0f); }, 30},
        {"two 0.5 s loops", kFrame, [](TweenTest& t) { return t.ValueTo(1, 0.5f).SetLoops(2); },
         60},
        {"three 0.1 s yoyo loops", kFrame,
         [](TweenTest& t) { return t.ValueTo(1, 0.1f).SetLoops(3, LoopType::Yoyo); }, 18},
        {"zero duration", kFrame, [](TweenTest& t) { return t.ValueTo(1, 0); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A tween left by a failed case would still hold references to that iteration's locals and
        // would spoil the count below.
        tweens.KillAll();
        value = 0;
        int completedOn = -1;
        // Declared outside the loop because the callback reads it while Frame() is running.
        int frame = 0;
        c.make(*this).OnComplete([&] { completedOn = frame; });
        // Stops after the completing frame; the cap of 200 turns a tween that never completes into
        // a failed check instead of a hang.
        for (frame = 0; frame <= 200 && completedOn < 0; ++frame) Frame(c.dt);
        EXPECT_EQ(completedOn, c.frame);
        EXPECT_EQ(value, 1.0f);  // the end value exactly
        EXPECT_EQ(tweens.Count(), 0);
    }
}

// The start is 3, not 2, because the getter runs in the first update. 15 frames are 0.25 s, half
// of the duration, so the value is halfway from 3 to 4, at 3.5.
TEST_F(TweenTest, CreationFrameTakesTheStartAndCountsNoTime) {
    value = 2;
    int starts = 0;
    Tween t = ValueTo(4, 0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
    EXPECT_EQ(starts, 0);  // nothing happens until the frame's tween update
    value = 3;             // moved again later in the same frame: the start is read at the update
    Frame();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(t.Elapsed(), 0.0f);
    Frames(15);
    EXPECT_NEAR(value, 3.5f, 1e-5f);
    EXPECT_EQ(starts, 1);
}

// Both setters log a mark, so the first two entries show the order within the creation frame. At
// half time OutQuad gives 1 - 0.5 * 0.5 = 0.75, while a linear ease would give 0.5.
TEST_F(TweenTest, TweensAdvanceInCreationOrderAndValuesFollowTheEase) {
    std::vector<float> seen;
    float a = 0, b = 0;
    tweens
        .To([&] { return a; },
            [&](float v) {
                a = v;
                seen.push_back(1);
            },
            1, 1)
        .SetEase(Ease::OutQuad);
    tweens.To([&] { return b; },
              [&](float v) {
                  b = v;
                  seen.push_back(2);
              },
              1, 1);
    Frame();
    Frames(30);
    EXPECT_NEAR(a, 0.75f, 1e-5f);
    EXPECT_NEAR(b, 0.75f, 1e-5f);  // OutQuad is the default of tweeners
    // An ASSERT, since the indexing below must not run on a short vector.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 2);
}

// One 3 s frame covers the 0.5 s tween six times over. The time is clamped to the end, and
// OnUpdate runs after the setter, so it sees 10 as well.
TEST_F(TweenTest, LongFrameEndsAtTheEndWithoutOvershoot) {
    float last = 0;
    ValueTo(10, 0.5f).SetEase(Ease::Linear).OnUpdate([&] { last = value; });
    Frame();
    Frame(3.0f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(last, 10.0f);
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenTest, BadFrameTimesCountAsZero) {
    Tween t = ValueTo(1, 0.5f);
    Frame();
    // The tween runs on the first argument, so the -1 is what could reach it. Finishing after
    // exactly 30 more frames shows that no negative time was stored as a debt.
    tweens.Update(-1.0f, std::nanf(""));
    EXPECT_EQ(t.Elapsed(), 0.0f);
    EXPECT_EQ(value, 0.0f);
    Frames(30);
    EXPECT_EQ(value, 1.0f);
}

// [SECTION] Loops

TEST_F(TweenTest, LoopTypesShapeEveryLoop) {
    // The frames below add up to 15, 31, 45 and 60. The second sample is one frame past the loop
    // boundary, where the types differ clearly: 1/30 for restart, 29/30 for yoyo and 31/30 for
    // incremental.
    struct Case {
        std::string name;
        LoopType type;
        int loops;
        // Value after 0.25 s, 0.5 s + one frame, 0.75 s, and 1.0 s (linear 0 -> 1 in 0.5 s).
        float quarter, afterFirstLoop, threeQuarters, end;
    };
    // A frame of 1/60 s is 1/30 of a 0.5 s loop.
    const float step = 1.0f / 30;  // one frame of 0.5 s
    const Case cases[] = {
        {"restart", LoopType::Restart, 2, 0.5f, step, 0.5f, 1.0f},
        {"yoyo", LoopType::Yoyo, 2, 0.5f, 1 - step, 0.5f, 0.0f},
        {"incremental", LoopType::Incremental, 2, 0.5f, 1 + step, 1.5f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tweens.KillAll();
        value = 0;
        int steps = 0;
        Tween t =
            ValueTo(1, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] {
                ++steps;
            });
        Frame();
        Frames(15);
        EXPECT_NEAR(value, c.quarter, 1e-5f);
        Frames(16);
        EXPECT_NEAR(value, c.afterFirstLoop, 1e-5f);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(t.CompletedLoops(), 1);
        Frames(14);
        EXPECT_NEAR(value, c.threeQuarters, 1e-5f);
        Frames(15);
        EXPECT_NEAR(value, c.end, 1e-5f);
        // The last loop reports OnStepComplete too, so two loops give two steps.
        EXPECT_EQ(steps, 2);
        EXPECT_FALSE(t);
    }
}

// 3600 frames are 60 s, or 120 loops of 0.5 s. With no end there is nothing to complete:
// Complete() leaves the tween playing, and Kill(true) ends it without running OnComplete.
TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    int steps = 0;
    bool completed = false;
    Tween t = ValueTo(1, 0.5f).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        completed = true;
    });
    Frame();
    Frames(60 * 60);  // a minute
    EXPECT_EQ(steps, 120);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_TRUE(std::isinf(t.Duration()));
    t.Complete();  // no end to jump to
    EXPECT_TRUE(t.IsPlaying());
    t.Kill(true);
    EXPECT_FALSE(t);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, EndlessLoopsEndEveryLoopOnItsFrame) {
    // Each loop takes exactly duration / dt frames, never one more or less,
    // whether the float frame time sums a little over or a little under.
    struct Case {
        float dt, duration;
        int framesPerLoop, loops;
    };
    const Case cases[] = {
        {kFrame, 0.3f, 18, 10000},  // an hour of frames; 1/60 rounds up
        {0.02f, 0.5f, 25, 40},      // 0.02 rounds down: 25 frames sum under 0.5
        {1.0f / 120, 0.1f, 12, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesPerLoop);
        // The endless tween of the previous case never ends by itself, and its callback refers to
        // that iteration's locals, so it must go before the next Frame().
        tweens.KillAll();
        int steps = 0;
        // Frame 0 is the creation frame, so the first loop is measured by the same subtraction as
        // the later ones.
        int lastStepFrame = 0;
        bool even = true;
        int frame = 0;
        ValueTo(1, c.duration).SetLoops(-1).OnStepComplete([&] {
            // A flag instead of an EXPECT here, so a drift shows as one failure and not one for
            // each loop.
            if (frame - lastStepFrame != c.framesPerLoop) even = false;
            lastStepFrame = frame;
            ++steps;
        });
        // The bound is inclusive because frame 0 adds no time: 18 * 10000 loop frames need 180001
        // updates.
        for (frame = 0; frame <= c.framesPerLoop * c.loops; ++frame) Frame(c.dt);
        EXPECT_TRUE(even);
        EXPECT_EQ(steps, c.loops);
    }
}

// [SECTION] Kill, complete, pause

TEST_F(TweenTest, KillRunsOnKillAndOnCompleteOnlyWhenCompleting) {
    // Each way of ending acts at 0.5 s of a 1 s linear tween. Ending without completing leaves the
    // value at 0.5; completing moves it to 1 and runs OnComplete. OnKill runs once either way,
    // since Complete() is followed by auto-kill.
    struct Case {
        std::string name;
        std::function<void(Tween&)> end;
        bool completes;
        float value;
    };
    const Case cases[] = {
        {"kill", [](Tween& t) { t.Kill(); }, false, 0.5f},
        {"kill completing", [](Tween& t) { t.Kill(true); }, true, 1.0f},
        {"complete", [](Tween& t) { t.Complete(); }, true, 1.0f},
        {"manager kill all", [this](Tween&) { tweens.KillAll(); }, false, 0.5f},
        {"manager kill all completing", [this](Tween&) { tweens.KillAll(true); }, true, 1.0f},
        {"kill by id", [this](Tween&) { EXPECT_EQ(tweens.Kill("fade"), 1); }, false, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        int completes = 0, kills = 0;
        Tween t = ValueTo(1, 1)
                      .SetEase(Ease::Linear)
                      .SetId("fade")
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
        Frame();
        Frames(30);
        c.end(t);
        EXPECT_FALSE(t);
        EXPECT_EQ(completes, c.completes ? 1 : 0);
        EXPECT_EQ(kills, 1);
        EXPECT_NEAR(value, c.value, 1e-5f);
        EXPECT_EQ(tweens.Count(), 0);
        Frames(60);  // a dead tween stays dead
        EXPECT_EQ(kills, 1);
        EXPECT_NEAR(value, c.value, 1e-5f);
    }
}

// No frame is run at all. Complete() skips the 3 s delay, reads the start (5), runs OnStart and
// then writes the end, 5 + 2 = 7. Without reading the start first, a relative end could not be
// worked out.
TEST_F(TweenTest, CompleteOnATweenStillInItsDelayTakesItsStartFirst) {
    value = 5;
    int starts = 0;
    ValueTo(2, 1).SetRelative().SetDelay(3).OnStart([&] { ++starts; }).Complete();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(value, 7.0f);
}

// Kill, Complete and Pause are quiet no-ops here, for a handle that never had a tween and for one
// whose tween has ended. SetEase and Play are stricter and report misuse, as
// SettersOnADeadTweenAreCaught shows.
TEST_F(TweenTest, ControlsOnADeadOrEmptyHandleDoNothing) {
    Tween none;
    EXPECT_FALSE(none);
    none.Kill();
    none.Complete();
    none.Pause();
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.Elapsed(), 0.0f);

    Tween t = ValueTo(1, 0.1f);
    Frame();
    Frames(6);
    EXPECT_FALSE(t);  // auto-killed at its end
    t.Kill();
    t.Complete();
    EXPECT_EQ(tweens.Count(), 0);
}

// The second Pause() changes nothing and so runs no callback. OnPlay counts only the resume, not
// the first start, hence 1. The 100 paused frames add no time, leaving 30 frames to the end.
TEST_F(TweenTest, PauseHoldsTheValueAndPlayResumesWhereItStopped) {
    int pauses = 0, plays = 0;
    Tween t =
        ValueTo(1, 1).SetEase(Ease::Linear).OnPause([&] { ++pauses; }).OnPlay([&] { ++plays; });
    Frame();
    Frames(30);
    t.Pause();
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Frames(100);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    int frames = FramesUntil([&] { return !t; });
    // FramesUntil's first frame is an ordinary one here, not a creation frame.
    EXPECT_EQ(frames + 1, 30);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(plays, 1);
}

// A paused tween does not start, so the 50 frames neither read the start nor count. The first
// frame after Play() takes the role of the creation frame and reads 3.
TEST_F(TweenTest, PausedAtCreationStartsWhenPlayed) {
    value = 1;
    Tween t = ValueTo(2, 0.5f).Pause();
    Frames(50);
    value = 3;  // moved while waiting: the tween starts from here
    t.Play();
    Frame();
    EXPECT_EQ(value, 3.0f);
    Frames(30);
    EXPECT_EQ(value, 2.0f);
    EXPECT_FALSE(t);
}

// Restart() writes the stored start, 0, at once; it cannot have read it again, as the value was 1
// by then. There is no second creation frame, so the tween completes on the 30th frame after it,
// not the 31st.
TEST_F(TweenTest, RestartRewindsAndCountsFromTheNextFrame) {
    int completes = 0;
    Tween t =
        ValueTo(1, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    Frame();
    Frames(30);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t);  // auto-kill off: it stays
    t.Restart();
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(t.IsPlaying());
    Frames(29);
    EXPECT_EQ(completes, 1);
    Frame();
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(value, 1.0f);
}

// Goto(1.25f) comes before any frame, so it has to take the start itself. It lands 0.25 s into the
// backward loop: 10 * (1 - 0.25) = 7.5.
TEST_F(TweenTest, GotoShowsThatTimeAndPausesUnlessAskedToPlay) {
    Tween t = ValueTo(10, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    t.Goto(1.25f);
    EXPECT_NEAR(value, 7.5f, 1e-4f);
    EXPECT_FALSE(t.IsPlaying());
    Frames(10);
    EXPECT_NEAR(value, 7.5f, 1e-4f);
    t.Goto(0.5f, true);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    Frames(30);
    EXPECT_NEAR(value, 10.0f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(), 1.0f, 1e-4f);
    // Elapsed(false) is the time within the current loop. At exactly 1 s the second loop has
    // begun, so it is 0 while the total is 1; the value is 10 on both sides of that boundary.
    EXPECT_NEAR(t.Elapsed(false), 0.0f, 1e-4f);
}

// [SECTION] Values

TEST_F(TweenTest, RelativeFromAndFromToPickTheirEnds) {
    // All cases begin with the value at 10. From() swaps the ends, so the given number becomes the
    // start: 4 to 10, or with SetRelative 10 - 3 = 7 to 10. FromTo has no getter and ignores the
    // 10.
    struct Case {
        std::string name;
        std::function<Tween(TweenTest&)> make;
        float atStart, atEnd;
    };
    const Case cases[] = {
        {"to", [](TweenTest& t) { return t.ValueTo(4, 0.5f); }, 10, 4},
        {"relative", [](TweenTest& t) { return t.ValueTo(4, 0.5f).SetRelative(); }, 10, 14},
        {"from", [](TweenTest& t) { return t.ValueTo(4, 0.5f).From(); }, 4, 10},
        {"relative from", [](TweenTest& t) { return t.ValueTo(-3, 0.5f).SetRelative().From(); }, 7,
         10},
        {"from to",
         [](TweenTest& t) {
             return t.tweens.FromTo([&t](float v) { t.value = v; }, 1.5f, 2.5f, 0.5f);
         },
         1.5f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 10;
        // The returned handle is dropped at once; the manager keeps the tween running. Each one
        // auto-kills on frame 30, so the next case starts with an empty manager.
        c.make(*this);
        Frame();
        EXPECT_EQ(value, c.atStart);
        Frames(30);
        EXPECT_EQ(value, c.atEnd);
    }
}

// Has only addition, subtraction and scaling by a float, which is enough for To() to blend it.
struct Point {
    float x = 0, y = 0;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point operator*(float s) const { return {x * s, y * s}; }
};

// Halfway, (1, 2) to (3, -2) is (2, 0), and white to (0, 0.5, 1, 0) is (0.5, 0.75, 1, 0.5). The
// final colour is compared exactly because the last step lands on the end value itself.
TEST_F(TweenTest, VectorsAndColoursTweenEveryComponent) {
    Point p{1, 2};
    Color c = Color::White();
    tweens.To([&] { return p; }, [&](const Point& v) { p = v; }, Point{3, -2}, 1)
        .SetEase(Ease::Linear);
    tweens.To([&] { return c; }, [&](const Color& v) { c = v; }, Color{0, 0.5f, 1, 0}, 1)
        .SetEase(Ease::Linear);
    Frame();
    Frames(30);
    EXPECT_NEAR(p.x, 2, 1e-5f);
    EXPECT_NEAR(p.y, 0, 1e-5f);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.75f, 1e-5f);
    EXPECT_NEAR(c.b, 1, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
    Frames(30);
    EXPECT_EQ(c, (Color{0, 0.5f, 1, 0}));
}

TEST_F(TweenTest, FloatHandsOutEveryStep) {
    std::vector<int> shown;
    // The cast truncates, so a value just under 50 would show as 49. The 61 entries are the start
    // value from the creation frame plus one for each of the 60 frames.
    tweens.Float(0, 100, 1, [&](float v) { shown.push_back(static_cast<int>(v)); })
        .SetEase(Ease::Linear);
    Frame();
    Frames(60);
    ASSERT_EQ(shown.size(), 61u);
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown[30], 50);
    EXPECT_EQ(shown.back(), 100);
}

// [SECTION] Time scale

TEST_F(TweenTest, UnscaledTweensIgnoreAStoppedClock) {
    float scaledValue = 0;
    tweens.To([&] { return scaledValue; }, [&](float v) { scaledValue = v; }, 1, 0.5f);
    bool done = false;
    ValueTo(1, 0.5f).SetUpdate(true).OnComplete([&] { done = true; });
    tweens.Update(0, kFrame);
    for (int i = 0; i < 30; ++i) tweens.Update(0, kFrame);  // time scale 0, as under a dialog
    EXPECT_TRUE(done);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(scaledValue, 0.0f);
    for (int i = 0; i < 30; ++i) tweens.Update(kFrame, kFrame);
    EXPECT_EQ(scaledValue, 1.0f);
}

TEST_F(TweenTest, DelayedCallWaitsItsTimeOnItsClock) {
    int scaledOn = -1, unscaledOn = -1;
    int frame = 0;
    tweens.DelayedCall(0.5f, [&] { scaledOn = frame; });
    tweens.DelayedCall(
        0.5f, [&] { unscaledOn = frame; }, true);
    // Both calls start on frame 0. The unscaled one counts frames 1 to 30; the scaled one gets its
    // first time on frame 20 and its 30th step on frame 49.
    for (frame = 0; frame <= 60; ++frame) tweens.Update(frame < 20 ? 0 : kFrame, kFrame);
    EXPECT_EQ(unscaledOn, 30);
    EXPECT_EQ(scaledOn, 49);  // the clock was stopped until frame 20
}

// [SECTION] Targets

TEST_F(TweenTest, DeadLinkEndsTheTweenWithoutTouchingTheTarget) {
    struct Target {
        bool alive = true;
        int gets = 0, sets = 0;
    } target;
    int completes = 0, kills = 0;
    tweens
        .To(
            [&] {
                ++target.gets;
                return value;
            },
            [&](float v) {
                ++target.sets;
                value = v;
            },
            1, 0.5f)
        .SetLink([&] { return target.alive; })
        .OnComplete([&] { ++completes; })
        .OnKill([&] { ++kills; });
    Frame();
    Frames(10);
    int sets = target.sets;
    target.alive = false;
    Frames(30);
    EXPECT_EQ(target.sets, sets);
    EXPECT_EQ(target.gets, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(tweens.Count(), 0);
}

// The link is also checked before the start, so not even the getter runs, and the tween is
// removed.
TEST_F(TweenTest, TargetDeadBeforeTheStartIsNeverRead) {
    bool alive = false;
    int calls = 0;
    tweens
        .To(
            [&] {
                ++calls;
                return 0.0f;
            },
            [&](float) { ++calls; }, 1, 0.5f)
        .SetLink([&] { return alive; });
    Frames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenTest, KillTweensOfFindsOnlyThatTarget) {
    struct Thing : Object {};
    Thing a, b;
    float va = 0, vb = 0;
    Tween ta = tweens.To([&] { return va; }, [&](float v) { va = v; }, 1, 1).SetTarget(a.GetId());
    // A sequence carries a target like any tween and counts towards the 2 killed below; the
    // interval gives it a second to run.
    Tween ta2 = tweens.CreateSequence().AppendInterval(1).SetTarget(a.GetId());
    Tween tb = tweens.To([&] { return vb; }, [&](float v) { vb = v; }, 1, 1).SetTarget(b.GetId());
    Frame();
    EXPECT_TRUE(tweens.IsTweening(a.GetId()));
    EXPECT_EQ(tweens.KillTweensOf(a.GetId()), 2);
    EXPECT_FALSE(ta);
    EXPECT_FALSE(ta2);
    EXPECT_TRUE(tb);
    EXPECT_FALSE(tweens.IsTweening(a.GetId()));
    EXPECT_TRUE(tweens.IsTweening(b.GetId()));
    // An empty id matches nothing, even though a tween is still running.
    EXPECT_EQ(tweens.KillTweensOf(ObjectId{}), 0);
}

TEST_F(TweenTest, DestroyedTargetObjectEndsItsTween) {
    struct Thing : Object {
        float alpha = 0;
    };
    auto thing = std::make_unique<Thing>();
    ObjectId id = thing->GetId();
    Thing* raw = thing.get();
    int kills = 0;
    // The raw pointer does not keep the object alive and there is no SetLink. The target id alone
    // tells the manager that the object is gone.
    tweens.To([raw] { return raw->alpha; }, [raw](float v) { raw->alpha = v; }, 1, 1)
        .SetTarget(id)
        .OnKill([&] { ++kills; });
    Frame();
    Frames(10);
    thing.reset();  // a setter call now would be a use after free (sanitizer builds)
    Frames(10);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(tweens.Count(), 0);
}

// [SECTION] Callbacks that change the tween list

TEST_F(TweenTest, CallbacksMayCreateAndKillTweensDuringTheUpdate) {
    float a = 0, b = 0, c = 0;
    Tween tc;
    Tween second;
    int secondDoneOn = -1;
    int frame = 0;
    tweens.To([&] { return a; }, [&](float v) { a = v; }, 1, 0.25f).OnComplete([&] {
        // Made in the walk: starts at its end, counts time from the next frame.
        second = tweens.To([&] { return b; }, [&](float v) { b = v; }, 1, 0.25f).OnComplete([&] {
            secondDoneOn = frame;
        });
        tc.Kill();  // later in this very walk
    });
    tc = tweens.To([&] { return c; }, [&](float v) { c = v; }, 1, 1).SetEase(Ease::Linear);
    for (frame = 0; frame <= 40; ++frame) Frame();
    EXPECT_EQ(secondDoneOn, 30);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(tc);
    EXPECT_NEAR(c, 14.0f / 60, 1e-5f);  // its frame-15 step never ran
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenTest, CallbackKillingItselfStopsItsOtherCallbacks) {
    std::vector<std::string> calls;
    // Declared before it is assigned so that the callback can capture the handle it will later
    // kill.
    Tween t;
    t = ValueTo(1, 0.1f)
            .OnStart([&] { calls.push_back("start"); })
            .OnUpdate([&] { calls.push_back("update"); })
            .OnStepComplete([&] {
                calls.push_back("step");
                t.Kill();
            })
            .OnComplete([&] { calls.push_back("complete"); })
            .OnKill([&] { calls.push_back("kill"); });
    Frame();
    Frames(6);
    // Guards the subtraction below, which would wrap around on a shorter vector.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[calls.size() - 3], "update");
    EXPECT_EQ(calls[calls.size() - 2], "step");
    EXPECT_EQ(calls.back(), "kill");
}

// Auto-kill is decided after OnComplete returns, so a Restart() inside it keeps the tween alive.
// Completions fall on frames 6, 12 and 18.
TEST_F(TweenTest, CompleteCallbackCanRestartItsTween) {
    int completes = 0;
    Tween t;
    t = ValueTo(1, 0.1f).OnComplete([&] {
        if (++completes < 3) t.Restart();
    });
    Frame();
    Frames(60);
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(t);  // the third completion was not restarted, so auto-kill ran
}

// With OutQuad the value first passes 0.5 on frame 18, where it is 1 - 0.7 * 0.7 = 0.51. The
// second tween comes later in the same walk, so it must not be stepped after KillAll().
TEST_F(TweenTest, KillAllFromACallbackStopsTheRestOfTheWalk) {
    int laterSteps = 0;
    bool killed = false;
    ValueTo(1, 1).OnUpdate([&] {
        if (!killed && value > 0.5f) {
            killed = true;
            tweens.KillAll();
        }
    });
    float other = 0;
    tweens.To([&] { return other; },
              [&](float v) {
                  other = v;
                  ++laterSteps;
              },
              1, 1);
    Frame();
    Frames(60);
    EXPECT_TRUE(killed);
    EXPECT_EQ(tweens.Count(), 0);
    EXPECT_LT(other, 1.0f);
    int steps = laterSteps;
    Frames(5);
    EXPECT_EQ(laterSteps, steps);
}

TEST_F(TweenTest, OnStartCreatingTweensIsBoundedWithinAFrame) {
    // A start that starts another tween forever: the frame still ends.
    std::function<void()> spawn;
    int made = 0;
    spawn = [&] {
        ++made;
        ValueTo(1, 1).OnStart(spawn);
    };
    ValueTo(1, 1).OnStart(spawn);
    Frame();
    // The range is loose on purpose: it asks for some chaining within one frame and for a limit,
    // not for a particular limit.
    EXPECT_GT(made, 10);
    EXPECT_LT(made, 1000);
    // Waiting tweens would reach `spawn` by reference when they start, so they are removed before
    // it is emptied.
    tweens.KillAll();
    spawn = nullptr;
}

// The exception leaves through Update on frame 6 and ends that walk, so `other` loses one step and
// finishes on frame 31. The tween made just before the throw survives and runs, and the throwing
// callback is not run again.
TEST_F(TweenTest, ACallbackThatThrowsLeavesTheRestRunning) {
    float made = 0, other = 0;
    int throws = 0;
    ValueTo(1, 0.1f).OnComplete([&] {
        tweens.To([&] { return made; }, [&](float v) { made = v; }, 1, 0.2f);
        throw std::runtime_error("broken game logic");
    });
    tweens.To([&] { return other; }, [&](float v) { other = v; }, 1, 0.5f);
    for (int frame = 0; frame <= 40; ++frame) {
        try {
            Frame();
        } catch (const std::runtime_error&) {
            ++throws;
        }
    }
    EXPECT_EQ(throws, 1);
    EXPECT_EQ(other, 1.0f);  // a frame late: the throw cut its frame-6 step
    EXPECT_EQ(made, 1.0f);
}

// The handle outlives its manager. It must notice that instead of reaching into the destroyed
// object, both when tested and when Kill() is called.
TEST_F(TweenTest, ManagerGoneLeavesHandlesNull) {
    Tween t;
    {
        TweenManager local;
        t = local.To([this] { return value; }, [this](float v) { value = v; }, 1, 1);
        EXPECT_TRUE(t);
    }
    EXPECT_FALSE(t);
    t.Kill();
}

TEST_F(TweenTest, SettersOnADeadTweenAreCaught) {
    Tween t = ValueTo(1, 0.1f);
    t.Kill();
    MisuseCatcher caught;
    t.SetEase(Ease::Linear);
    EXPECT_TRUE(caught.CaughtOne("SetEase() on a dead tween")) << caught.GetMessages().size();
    // Drops the SetEase report so that the next check sees only the one from Play().
    caught.Clear();
    t.Play();
    EXPECT_TRUE(caught.CaughtOne("Play() on a dead tween; create a new one"));
    Frames(10);
    EXPECT_FALSE(t.IsActive());  // the calls were ignored
}

}  // namespace
}  // namespace engine
