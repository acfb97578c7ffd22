/*
 * Checks the easing curves as plain functions from progress to value, with no engine or tween
 * around them. One group of tests loops over the whole enum for the end points and the names,
 * another compares chosen curves with values worked out by hand, and the rest test the symmetry
 * that ties the In, Out and InOut forms together.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

TEST(TweenEaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        // The cast relies on the enum values running from 0 to kEaseCount - 1 without gaps.
        Ease ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_EQ(EaseValue(ease, 0), 0.0f);
        // Compared exactly and not with a tolerance, so that a finished tween lands on its end
        // value with no rounding left.
        EXPECT_EQ(EaseValue(ease, 1), 1.0f);
        // Outside 0..1 the progress is clamped, so a late frame never overshoots.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
    }
}

TEST(TweenEaseTest, KnownValuesOfTheCurvesTheGameUses) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // OutQuad at 0.25 is 1 - 0.75^2 = 0.4375. InExpo is 2^(10 * (t - 1)), so 0.5 gives 2^-5 and
    // 0.1 gives 2^-9. OutBack at 0.5 is 1 minus the InBack value, which takes it above 1.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        // Second bounce: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75.
        {Ease::OutBounce, 0.5f, 0.765625f},
        // First arc lands exactly on 1 at t = 1 / 2.75.
        {Ease::OutBounce, 1 / 2.75f, 1.0f},
        // Back dips below 0 before it goes forward: 2.70158 / 8 - 1.70158 / 4.
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::InExpo, 0.1f, 0.001953125f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(TweenEaseTest, InAndOutCurvesMirrorEachOther) {
    // Out(t) = 1 - In(1 - t) for every family; a swapped formula breaks this.
    const Ease pairs[][2] = {
        {Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
        {Ease::InCubic, Ease::OutCubic},     {Ease::InQuart, Ease::OutQuart},
        {Ease::InQuint, Ease::OutQuint},     {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},
        {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(EaseName(pair[0])));
        for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
            // For the quadratic pair at 0.3: Out gives 1 - 0.7^2 = 0.51, and In at 0.7 gives 0.49.
            EXPECT_NEAR(EaseValue(pair[1], t), 1 - EaseValue(pair[0], 1 - t), 1e-4f) << t;
        }
    }
}

TEST(TweenEaseTest, InOutCurvesPassTheMiddleAtOneHalf) {
    const Ease inOut[] = {Ease::InOutSine,    Ease::InOutQuad,  Ease::InOutCubic, Ease::InOutQuart,
                          Ease::InOutQuint,   Ease::InOutExpo,  Ease::InOutCirc,  Ease::InOutBack,
                          Ease::InOutElastic, Ease::InOutBounce};
    for (Ease ease : inOut) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        // Both halves must meet here, or the value would jump in the middle of a tween.
        EXPECT_NEAR(EaseValue(ease, 0.5f), 0.5f, 1e-4f);
        // Symmetric about the middle.
        EXPECT_NEAR(EaseValue(ease, 0.2f), 1 - EaseValue(ease, 0.8f), 1e-4f);
    }
}

TEST(TweenEaseTest, NamesRoundTrip) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease ease = static_cast<Ease>(i);
        Ease back = Ease::Linear;
        ASSERT_TRUE(EaseFromName(EaseName(ease), back)) << i;
        EXPECT_EQ(back, ease);
    }
    // Neither Linear nor the first guess of a fallback, so a failed lookup that wrote to its
    // output would be noticed.
    Ease unchanged = Ease::OutQuad;
    EXPECT_FALSE(EaseFromName("OutBounc", unchanged));
    EXPECT_FALSE(EaseFromName("", unchanged));
    EXPECT_EQ(unchanged, Ease::OutQuad);
}

}  // namespace
}  // namespace engine
