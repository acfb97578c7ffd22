// The headless driver: stepping by time, waiting on conditions, the wall
// clock, reading text, screenshots without a drawing back end.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextSource.h"

using namespace engine;

namespace {

// The smallest component that shows text; GetText can reach it through the ITextSource interface.
class Label : public Component, public ITextSource {
public:
    std::string text;
    std::string GetDisplayedText() const override { return text; }
};

TEST(DriverTest, StepSecondsRunsWholeFramesAtSixtyPerSecond) {
    // 0.01 s is only 0.6 of a frame and still runs one, while 0 s runs none. Each case makes a new
    // driver so that the frame count starts from zero.
    const std::pair<double, int64_t> cases[] = {{0.5, 30}, {1.0, 60}, {0.01, 1}, {0, 0}};
    for (const auto& [seconds, frames] : cases) {
        Driver driver;
        driver.StepSeconds(seconds);
        EXPECT_EQ(driver.GetFrame(), frames) << seconds << " s";
    }
}

TEST(DriverTest, StepUntilStopsAtTheFirstFrameTheConditionHolds) {
    Driver driver;
    EXPECT_TRUE(driver.StepUntil([&] { return driver.GetFrame() == 12; }));
    EXPECT_EQ(driver.GetFrame(), 12);
    // The second argument caps the wait: five more frames after frame 12 end at 17, and the result
    // says that the condition never held.
    EXPECT_FALSE(driver.StepUntil([] { return false; }, 5));
    EXPECT_EQ(driver.GetFrame(), 17);
}

TEST(DriverTest, WallClockMovesOnlyWhenToldUnlessSynced) {
    Driver still;
    const int64_t start = still.GetEngine().GetClock().NowUnix();
    still.StepSeconds(2);
    // Two seconds of frames have passed, yet the wall clock has not moved, because syncing is off
    // by default.
    EXPECT_EQ(still.GetEngine().GetClock().NowUnix(), start);
    still.SetLocalTime({2026, 3, 1, 23, 59, 59});
    // One second past 23:59:59 also has to carry into the next day.
    still.AdvanceClock(1);
    EXPECT_EQ(still.GetEngine().GetClock().NowLocal(), (LocalDateTime{2026, 3, 2, 0, 0, 0}));

    DriverOptions options;
    options.syncClockWithFrames = true;
    Driver synced(std::move(options));
    const double before = synced.GetClock().NowUnixSeconds();
    synced.StepSeconds(1);
    // The second is made up of 60 frame steps, so a small rounding error is allowed.
    EXPECT_NEAR(synced.GetClock().NowUnixSeconds() - before, 1.0, 1e-6);
}

// The driver used to keep a pointer to the clock it made; a clock swapped in
// afterwards left that pointer dangling and the new clock standing still.
TEST(DriverTest, AClockSwappedInLaterIsTheOneThatMoves) {
    DriverOptions options;
    options.syncClockWithFrames = true;
    Driver driver(std::move(options));
    driver.GetEngine().SetClock(std::make_unique<ManualClock>(1000.0, 0));
    // The new clock starts at 1000, so 60 s by hand gives 1060, and the synced second of frames
    // below gives 1061. Both ways of moving time must reach the swapped-in clock.
    driver.AdvanceClock(60);
    EXPECT_EQ(driver.GetEngine().GetClock().NowUnix(), 1060);
    driver.StepSeconds(1);
    EXPECT_NEAR(driver.GetClock().NowUnixSeconds(), 1061.0, 1e-6);
    driver.SetLocalTime({2026, 5, 1, 8, 0, 0});
    EXPECT_EQ(driver.GetEngine().GetClock().NowLocal(), (LocalDateTime{2026, 5, 1, 8, 0, 0}));
}

TEST(DriverTest, GetTextReadsTheObjectOrTheFirstLabelBelowIt) {
    Driver driver;
    Scene& scene = driver.GetScene();
    Ref<GameObject> board = scene.Create("GameBoard");
    Ref<GameObject> title = scene.Create("TxtTitle", board);
    title->AddComponent<Label>()->text = "Level 12";
    // The fallback "-" turns a missing text into a plain mismatch instead of reading an empty
    // optional.
    EXPECT_EQ(driver.GetText("GameBoard/TxtTitle").value_or("-"), "Level 12");
    // The board has no text of its own, so this answer comes from its child.
    EXPECT_EQ(driver.GetText("GameBoard").value_or("-"), "Level 12");
    EXPECT_FALSE(driver.GetText("GameBoard/Missing"));
    title->SetActive(false);
    EXPECT_FALSE(driver.GetText("GameBoard"));  // the label below is hidden
}

TEST(DriverTest, ScreenshotOnTheHeadlessBackEndFailsWithOneLine) {
    Driver driver;
    LogCapture log;
    // The failure is reported by the return value and a single log line, with no exception
    // expected.
    EXPECT_FALSE(driver.Screenshot("/tmp/never.png"));
    EXPECT_EQ(log.Count("driver: screenshot /tmp/never.png: the headless back end cannot draw"), 1);
}

}  // namespace
