/*
 * Checks the dialog entrance animations, the clock text made from a number of seconds, and the
 * formatting of UTC time stamps. The animation test steps a headless driver frame by frame and
 * samples the object at the start, between the two tweens and at the end. The other two tests are
 * plain tables of input and expected text.
 */
#include "client/SUtility.h"
#include "client/TimeUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/driver/Driver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using game::SUtility;

// Both entrances run on real time, so a paused game still shows its dialogs.
TEST(SUtilityTest, DialogEntrancesEndInPlaceAndCallBack) {
    using Vec3 = engine::Vec3;
    struct Case {
        const char* what;
        void (*animate)(engine::Ref<engine::GameObject>, std::function<void()>);
        Vec3 (*read)(const engine::GameObject&);
        Vec3 start, middle, end;     // at once, after the first step, at the end
        int firstFrames, endFrames;  // of each step, at 60 frames a second
    };
    // Lambdas without captures convert to the plain function pointers that the table holds.
    auto position = [](const engine::GameObject& o) { return o.GetLocalPosition(); };
    auto scale = [](const engine::GameObject& o) { return o.GetLocalScale(); };
    const Case cases[] = {
        {"drop",
         &SUtility::UI_DialogAnimation_1,
         position,
         {0, 1280, 0},
         {0, -100, 0},
         {0, 0, 0},
         18,
         6},
        {"pop",
         &SUtility::UI_DialogAnimation_Scale,
         scale,
         {0, 0, 0},
         {1.2f, 1.2f, 1.2f},
         {1, 1, 1},
         12,
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Driver driver;
        driver.GetEngine().GetTime().timeScale = 0;
        engine::Ref<engine::GameObject> content = driver.GetScene().Create("Content");
        // An arbitrary position: the drop must replace it with its own starting point at once,
        // before any frame has run.
        content->SetLocalPosition({5, 5, 0});
        int called = 0;
        c.animate(content, [&called] { ++called; });
        // Tweened floats may miss their target by a rounding error, so each axis is allowed a
        // small difference.
        auto near = [](Vec3 a, Vec3 b) {
            return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f &&
                   std::abs(a.z - b.z) < 1e-3f;
        };
        EXPECT_TRUE(near(c.read(*content), c.start));
        // For the drop this is 1 + 18 = 19 frames, and the second step adds 6 more; at 60 frames a
        // second the two steps last 0.3 s and 0.1 s.
        driver.Step(1 + c.firstFrames);  // the first frame starts the tweens
        EXPECT_TRUE(near(c.read(*content), c.middle));
        // The callback belongs to the end of the second step and must run exactly once.
        EXPECT_EQ(called, 0);
        driver.Step(c.endFrames);
        EXPECT_TRUE(near(c.read(*content), c.end));
        EXPECT_EQ(called, 1);
    }
}

// Fractions are cut off, not rounded, so 59.9 gives 00:59. Hours appear from 3600 on and do not
// wrap at a day: 360000 / 3600 = 100.
TEST(SUtilityTest, NumToTime) {
    struct Case {
        float time;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, ""},
        {59.9f, "00:59"},
        {119.0f, "01:59"},
        {0.5f, "00:00"},
        {3599.0f, "59:59"},
        {3600.0f, "01:00:00"},
        {3723.0f, "01:02:03"},
        {90.0f, "01:30"},
        {360000.0f, "100:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(SUtility::Kit_NumToTime(c.time), c.text) << c.time;
}

}  // namespace

namespace {

TEST(TimeUtilTest, FormatTimeInUtc) {
    struct Case {
        std::int64_t stamp;
        // Without a format the text is the full date and time.
        std::optional<std::string_view> format;
        const char* text;
    };
    // The stamps include the last second of a year and a leap day. In the patterns MM is the month
    // and mm the minute, and text such as "(UTC)" is passed through.
    const Case cases[] = {
        {0, std::nullopt, "1970-01-01 00:00:00"},
        {1767225599, std::nullopt, "2025-12-31 23:59:59"},
        {1709164800, "dd/MM/yyyy", "29/02/2024"},
        {3723, "HH:mm:ss (UTC)", "01:02:03 (UTC)"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::TimeUtil::FormatTime(c.stamp, c.format), c.text);
}

}  // namespace
