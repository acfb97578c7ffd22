/*
 * Drives a TweenManager by hand, without an engine, to pin down how sequences lay out and play
 * their steps. The fixture's Frame() passes a chosen time to Update and counts frames, the tweens
 * write into its floats, and callbacks made by Mark() log a name with the frame they fired on. The
 * first frame after creation takes no time, so an event at t seconds is expected on frame t * 60.
 * The tests go from the timeline and its loops to kills, links, restarts and the misuse that is
 * reported.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Misuse.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

// A manager, a float to animate, and a log of what happened on which frame.
class TweenSequenceTest : public ::testing::Test {
public:
    // Linear, so the value at any moment can be worked out from the time alone.
    Tween ValueTo(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    Tween OtherTo(float end, float duration) {
        return tweens.To([this] { return other; }, [this](float v) { other = v; }, end, duration);
    }
    // The text is copied, but the frame number is read when the callback fires. An entry such as
    // "done@15" therefore tells when it happened and not when it was set up.
    TweenCallback Mark(std::string what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(frame)); };
    }
    void Frame(float dt = kFrame) {
        // The same time goes in as scaled and unscaled. The counter moves on only after the
        // update, so callbacks see the number of the frame that is running.
        tweens.Update(dt, dt);
        ++frame;
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    TweenManager tweens;
    float value = 0;
    float other = 0;
    int frame = 0;  // the frame the next Frame() runs; 0 is the creation frame
    std::vector<std::string> events;
};

TEST_F(TweenSequenceTest, EndsOnItsExactFrame) {
    struct Case {
        std::string name;
        std::function<void(TweenSequenceTest&, Sequence&)> build;
        int frame;
        float end = 1;
    };
    // The expected frame is the timeline's length times 60: 0.15 + 0.5 s gives 39. An insert at
    // 0.5 s of a 0.5 s tween ends at 1 s, frame 60, and the nested sequence adds 0.5 + 0.25 + 0.25
    // s for the same. With callbacks only, the length is zero and it completes on frame 0.
    const std::vector<Case> cases = {
        {"lift then drop (0.15 s + 0.5 s)",
         [](TweenSequenceTest& t, Sequence& s) {
             s.Append(t.ValueTo(1, 0.15f)).Append(t.ValueTo(2, 0.5f));
         },
         39, 2},
        {"interval then tween",
         [](TweenSequenceTest& t, Sequence& s) {
             s.AppendInterval(0.2f).Append(t.ValueTo(1, 0.3f));
         },
         30},
        {"prepended interval",
         [](TweenSequenceTest& t, Sequence& s) {
             s.Append(t.ValueTo(1, 0.3f)).PrependInterval(0.2f);
         },
         30},
        {"joined tweens end with the longer",
         [](TweenSequenceTest& t, Sequence& s) {
             // Join starts its tween together with the step before it, so the pair takes 0.5 s and
             // not 0.75 s.
             s.Append(t.ValueTo(1, 0.5f)).Join(t.OtherTo(1, 0.25f));
         },
         30},
        {"join after an interval runs beside it",
         [](TweenSequenceTest& t, Sequence& s) { s.AppendInterval(0.5f).Join(t.ValueTo(1, 0.5f)); },
         30},
        {"insert past the end grows the timeline",
         [](TweenSequenceTest& t, Sequence& s) {
             s.Append(t.ValueTo(0.5f, 0.1f)).Insert(0.5f, t.ValueTo(1, 0.5f));
         },
         60},
        {"nested sequence with its own delay",
         [](TweenSequenceTest& t, Sequence& s) {
             Sequence inner = t.tweens.CreateSequence();
             inner.Append(t.ValueTo(1, 0.25f)).SetDelay(0.25f);
             s.AppendInterval(0.5f).Append(inner);
         },
         60},
        {"nested tween with loops",
         [](TweenSequenceTest& t, Sequence& s) { s.Append(t.ValueTo(1, 0.25f).SetLoops(2)); }, 30},
        {"two loops of the sequence",
         [](TweenSequenceTest& t, Sequence& s) { s.Append(t.ValueTo(1, 0.5f)).SetLoops(2); }, 60},
        {"only callbacks", [](TweenSequenceTest&, Sequence& s) { s.AppendCallback([] {}); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that failed could leave its sequence running and writing to the shared value, so
        // each one starts from an empty manager.
        tweens.KillAll();
        value = 0;
        frame = 0;
        int completedOn = -1;
        Sequence s = tweens.CreateSequence();
        c.build(*this, s);
        s.OnComplete([&] { completedOn = frame; });
        while (frame <= 200 && completedOn < 0) Frame();
        EXPECT_EQ(completedOn, c.frame);
        EXPECT_EQ(value, c.end);
    }
}

TEST_F(TweenSequenceTest, LeftoverTimeFlowsIntoTheNextStep) {
    // Ten 0.1 s steps in frames of 0.07 s: one second in all, so the last step
    // ends in frame 15 (1.05 s); per-step rounding would take 20 frames.
    Sequence s = tweens.CreateSequence();
    for (int i = 1; i <= 10; ++i) s.Append(ValueTo(static_cast<float>(i), 0.1f));
    s.OnComplete(Mark("done"));
    // Frame 0 takes no time whatever dt it is given. After it, the elapsed time is the number of
    // frames times 0.07 s.
    Frame(0.07f);
    Frames(7, 0.07f);
    EXPECT_NEAR(value, 4.9f, 1e-4f);  // 0.49 s in: the 5th step, 90% through
    Frames(8, 0.07f);
    EXPECT_EQ(events, std::vector<std::string>{"done@15"});
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenSequenceTest, EachStepStartsFromWhereThePreviousEnded) {
    value = 5;
    Sequence s = tweens.CreateSequence();
    // The second tween must read its start when its turn comes. If it had read 5 here, the halfway
    // check below would find 4 and not 2.
    s.Append(ValueTo(1, 0.5f)).Append(ValueTo(3, 0.5f));
    Frame();
    Frames(30);
    EXPECT_NEAR(value, 1.0f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(value, 2.0f, 1e-4f);  // halfway from 1, not from 5
    Frames(15);
    EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenSequenceTest, CallbacksFireInTimelineOrderEvenInOneLongFrame) {
    // With 2 s frames, frame 0 still fires only the callback at time zero. Frame 1 then passes the
    // entire 1 s timeline, and the rest must fire in timeline order within that one update.
    for (float dt : {kFrame, 2.0f}) {
        SCOPED_TRACE(dt);
        events.clear();
        frame = 0;
        Sequence s = tweens.CreateSequence();
        s.AppendCallback(Mark("first"))
            .Append(ValueTo(1, 0.5f).OnComplete(Mark("tween")))
            .AppendCallback(Mark("after"))
            .InsertCallback(0.25f, Mark("middle"))
            .AppendInterval(0.5f)
            .AppendCallback(Mark("last"))
            .OnComplete(Mark("complete"));
        while (frame <= 70) Frame(dt);
        if (dt == kFrame) {
            EXPECT_EQ(events, (std::vector<std::string>{"first@0", "middle@15", "tween@30",
                                                        "after@30", "last@60", "complete@60"}));
        } else {
            EXPECT_EQ(events, (std::vector<std::string>{"first@0", "middle@1", "tween@1", "after@1",
                                                        "last@1", "complete@1"}));
        }
    }
}

TEST_F(TweenSequenceTest, RestartLoopsRewindAndFireTheirCallbacksEachPass) {
    // The guide arrow's bobbing: down in 0.5 s, wait 0.2 s, up in 0.5 s, forever.
    value = 10;  // the arrow starts at the up position
    Sequence s = tweens.CreateSequence();
    // One pass lasts 0.5 + 0.2 + 0.5 = 1.2 s, or 72 frames. It ends at the value it began with, so
    // the rewind between passes causes no visible jump.
    s.AppendCallback(Mark("pass"))
        .Append(ValueTo(0, 0.5f))
        .AppendInterval(0.2f)
        .Append(ValueTo(10, 0.5f))
        .SetLoops(-1);
    Frame();
    Frames(30);
    EXPECT_EQ(value, 0.0f);
    Frames(12);
    EXPECT_NEAR(value, 0.0f, 1e-4f);
    Frames(30);
    EXPECT_NEAR(value, 10.0f, 1e-4f);  // 1.2 s: one full pass
    Frames(15);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    // Brings the total to 792 frames, which is exactly 11 passes, so the callback at the start of
    // the twelfth has just fired.
    Frames(72 * 10 - 15);
    EXPECT_NEAR(value, 10.0f, 1e-4f);
    EXPECT_EQ(events.size(), 12u);  // frame 0, then one per 72 frames up to frame 792
    EXPECT_EQ(events[1], "pass@72");
    EXPECT_EQ(events.back(), "pass@792");
}

TEST_F(TweenSequenceTest, RestartLoopsJumpBackToTheStartValues) {
    Sequence s = tweens.CreateSequence();
    s.Append(ValueTo(1, 0.5f)).Append(ValueTo(2, 0.5f)).SetLoops(2);
    Frame();
    // Frame 61 is one frame into the second pass. The first tween covers 1 in 30 frames, so the
    // value is 1/30, provided the rewind has put back 0.
    Frames(61);
    EXPECT_NEAR(value, 1.0f / 30, 1e-4f);  // a frame into the second pass, from 0 again
}

TEST_F(TweenSequenceTest, YoyoLoopsPlayBackwardsWithoutTheirCallbacks) {
    Sequence s = tweens.CreateSequence();
    s.Append(ValueTo(1, 0.5f))
        .AppendCallback(Mark("middle"))
        .Append(ValueTo(3, 0.5f))
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete(Mark("step"));
    Frame();
    Frames(60);
    EXPECT_EQ(value, 3.0f);
    // Frame 75 is 0.25 s into the way back, so 0.75 s on the timeline: the middle of the second
    // tween, between 1 and 3. Going back past 0.5 s on frame 90 must not log "middle", while the
    // step callback fires at the end of every pass.
    Frames(15);
    EXPECT_NEAR(value, 2.0f, 1e-4f);  // on the way back
    Frames(45);
    EXPECT_NEAR(value, 0.0f, 1e-4f);
    Frames(60);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"middle@30", "step@60", "step@120", "middle@150",
                                                "step@180"}));
}

TEST_F(TweenSequenceTest, IncrementalLoopsOfASequenceStartOver) {
    Sequence s = tweens.CreateSequence();
    s.Append(ValueTo(1, 0.5f)).SetLoops(2, LoopType::Incremental);
    Frame();
    // 0.75 s is the middle of the second pass. If the passes added up as they do for a single
    // incremental tween, the value would be 1.5.
    Frames(45);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(TweenSequenceTest, SequenceEaseShapesTheWholeTimeline) {
    Sequence s = tweens.CreateSequence();
    s.Append(ValueTo(1, 0.5f)).Append(ValueTo(2, 0.5f)).SetEase(Ease::OutQuad);
    Frame();
    // OutQuad turns half the time into 0.75, so the timeline stands at 0.75 s, the middle of the
    // second tween.
    Frames(30);
    EXPECT_NEAR(value, 1.5f, 1e-4f);  // half the time, three quarters of the way
}

TEST_F(TweenSequenceTest, KillingASequenceKillsWhatItHolds) {
    struct Case {
        std::string name;
        bool complete;
        std::vector<std::string> events;
        float value;
    };
    // The kill comes after frames 0 to 14, so 14 frames of time have passed and the value is
    // 14/30, while the counter already reads 15. A completing kill first plays what is left in
    // timeline order and only then reports the kills. In both cases the inner tween goes before
    // the sequence.
    const Case cases[] = {
        {"kill", false, {"kill inner@15", "kill@15"}, 14.0f / 30},
        {"kill completing",
         true,
         {"callback@15", "inner done@15", "complete@15", "kill inner@15", "kill@15"},
         2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tweens.KillAll();
        events.clear();
        frame = 0;
        value = 0;
        Tween inner = ValueTo(2, 0.5f).OnComplete(Mark("inner done")).OnKill(Mark("kill inner"));
        Sequence s = tweens.CreateSequence();
        s.Append(ValueTo(1, 0.5f))
            .AppendCallback(Mark("callback"))
            .Append(inner)
            .OnComplete(Mark("complete"))
            .OnKill(Mark("kill"));
        EXPECT_EQ(tweens.Count(), 1);  // nested tweens do not count
        Frames(15);
        s.Kill(c.complete);
        EXPECT_FALSE(s);
        EXPECT_FALSE(inner);
        EXPECT_EQ(tweens.Count(), 0);
        EXPECT_EQ(events, c.events);
        EXPECT_NEAR(value, c.value, 1e-5f);
    }
}

TEST_F(TweenSequenceTest, ANewTipKillsTheOldSequenceBeforeItsCallbacksRun) {
    // The floating tip: fade in 0.2 s, hold 1.2 s, fade out 0.6 s, then hide.
    float alpha = 0;
    Sequence tip;
    auto show = [&](std::string text) {
        // On the first call the handle is still empty, so Kill must do nothing then. Later it has
        // to come first, or the old tip would go on fading the same alpha and hide the new text.
        tip.Kill();
        alpha = 0;
        tip = tweens.CreateSequence();
        tip.Append(tweens.To([&] { return alpha; }, [&](float a) { alpha = a; }, 1, 0.2f))
            .AppendInterval(1.2f)
            .Append(tweens.To([&] { return alpha; }, [&](float a) { alpha = a; }, 0, 0.6f))
            .AppendCallback(Mark("hide " + text))
            .SetUpdate(true);
    };
    show("first");
    Frame();
    // The first tip is now 1 s in and still holding. The second one has its time zero on frame 61,
    // and 0.2 + 1.2 + 0.6 s later is frame 181.
    Frames(60);
    show("second");
    EXPECT_EQ(alpha, 0.0f);
    while (frame < 300) {  // on unscaled time only
        // Scaled time stands still here. The tip moves on only because SetUpdate(true) makes it
        // use the second argument.
        tweens.Update(0, kFrame);
        ++frame;
    }
    EXPECT_EQ(events, std::vector<std::string>{"hide second@181"});  // 2.0 s after the second
    EXPECT_EQ(alpha, 0.0f);
}

TEST_F(TweenSequenceTest, DeadTargetEndsOnlyItsOwnStep) {
    bool alive = true;
    int deadSets = 0;
    // Hides the fixture member of the same name, so only this step's tween writes to it.
    float other = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens
                 .To([&] { return other; },
                     [&](float v) {
                         other = v;
                         ++deadSets;
                     },
                     1, 0.5f)
                 .SetLink([&] { return alive; }))
        .Append(ValueTo(1, 0.5f))
        .AppendCallback(Mark("end"));
    Frame();
    Frames(10);
    // The link belongs to the first step alone. Its setter is not called again, but its 0.5 s stay
    // on the timeline, so the second tween still runs from frame 30 to 60.
    alive = false;
    int sets = deadSets;
    Frames(50);
    EXPECT_EQ(deadSets, sets);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"end@60"});
}

TEST_F(TweenSequenceTest, LinkedSequenceDiesWithItsOwner) {
    bool ownerAlive = true;
    Sequence s = tweens.CreateSequence();
    // Here the link is on the whole sequence, so the steps that are still to come go with it, and
    // so does the callback.
    s.Append(ValueTo(1, 0.5f)).AppendCallback(Mark("end")).SetLink([&] { return ownerAlive; });
    Frame();
    Frames(10);
    ownerAlive = false;
    Frames(50);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(s);
}

TEST_F(TweenSequenceTest, RestartReplaysFromTheStart) {
    Sequence s = tweens.CreateSequence();
    // Without SetAutoKill(false) the sequence would be gone once complete, and there would be
    // nothing left to restart.
    s.AppendCallback(Mark("start")).Append(ValueTo(1, 0.5f)).SetAutoKill(false);
    Frame();
    Frames(40);
    EXPECT_TRUE(s.IsComplete());
    // Restart puts the value back at once, but the callback at time zero waits for the next
    // update. Unlike the frame after creation, that update already takes time, so 30 frames are
    // enough for 0.5 s.
    s.Restart();
    EXPECT_EQ(value, 0.0f);
    Frames(30);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start@0", "start@41"}));
}

TEST_F(TweenSequenceTest, CallbackMayKillItsOwnSequence) {
    Sequence s = tweens.CreateSequence();
    s.Append(ValueTo(1, 0.5f))
        .AppendCallback([&] { s.Kill(); })
        .Append(ValueTo(5, 0.5f))
        .AppendCallback(Mark("never"));
    Frame();
    Frames(90);
    EXPECT_FALSE(s);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenSequenceTest, SequencesAreBuiltFromNewTweensOnly) {
    struct Case {
        std::string name;
        std::function<void(TweenSequenceTest&)> misuse;
        std::string message;
    };
    const Case cases[] = {
        {"started tween",
         [](TweenSequenceTest& t) {
             Tween started = t.ValueTo(1, 1);
             // One update is enough to start the tween, and after that it can no longer join.
             t.Frame();
             t.tweens.CreateSequence().Append(started);
         },
         "only new tweens can join"},
        {"running sequence",
         [](TweenSequenceTest& t) {
             Sequence s = t.tweens.CreateSequence();
             s.AppendInterval(1);
             t.Frame();
             s.Append(t.ValueTo(1, 1));
         },
         "already running"},
        {"endless tween",
         [](TweenSequenceTest& t) {
             // An endless step has no end, so there would be no time at which the next step could
             // begin.
             t.tweens.CreateSequence().Append(t.ValueTo(1, 1).SetLoops(-1));
         },
         "endless tween cannot join"},
        {"tween in two sequences",
         [](TweenSequenceTest& t) {
             Tween shared = t.ValueTo(1, 1);
             t.tweens.CreateSequence().Append(shared);
             t.tweens.CreateSequence().Append(shared);
         },
         "already in a sequence"},
        {"control of a nested tween",
         [](TweenSequenceTest& t) {
             Tween nested = t.ValueTo(1, 1);
             t.tweens.CreateSequence().Append(nested);
             nested.Complete();
         },
         "complete the sequence instead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a report from one misuse can't satisfy the check of another.
        MisuseCatcher caught;
        c.misuse(*this);
        EXPECT_TRUE(caught.CaughtOne(c.message)) << caught.GetMessages().size() << " reported";
    }
}

TEST_F(TweenSequenceTest, NestedTweenCanBeKilledAlone) {
    Tween first = ValueTo(1, 0.5f);
    Sequence s = tweens.CreateSequence();
    s.Append(first).AppendCallback(Mark("after"));
    Frame();
    Frames(10);
    // Killing a held tween freezes its value but does not shorten the timeline. The callback after
    // it still waits for 0.5 s and fires on frame 30.
    first.Kill();
    float held = value;
    Frames(30);
    EXPECT_EQ(value, held);
    EXPECT_EQ(events, std::vector<std::string>{"after@30"});
}

}  // namespace
}  // namespace engine
