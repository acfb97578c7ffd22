#include "client/Utility.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/SUtility.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace {

using game::Action;
using game::Utility;

// An engine stepping 0.25 s frames on a manual wall clock, with one Utility.
class UtilityTest : public ::testing::Test {
public:
    UtilityTest() {
        engine::EngineOptions options;
        options.backend = std::make_unique<engine::HeadlessBackend>(0.25);
        auto clock = std::make_unique<engine::ManualClock>(1767225600.0);
        clock_ = clock.get();
        options.clock = std::move(clock);
        engine_ = std::make_unique<engine::Engine>(std::move(options));
        utility_ = engine_->GetScene().Create("Timers")->AddComponent<Utility>();
    }

    // Steps one frame and runs the throttled check, as the host's frame would.
    void Frame() {
        engine_->Step();
        utility_->UpdateTime();
    }
    double Now() const { return engine_->GetTime().unscaledTime; }
    Action Note(const char* name, int key = 0) {
        return Action::Keyed(this, key, [this, name] { log_ += name; });
    }

    engine::ManualClock* clock_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    engine::Ref<Utility> utility_;
    std::string log_;
};

TEST_F(UtilityTest, RepeatingTimerRunsOnceThePeriodHasFullyPassed) {
    std::vector<double> runs;
    utility_->AddUpdateTimer(5, Action::Keyed(this, 1, [&] { runs.push_back(Now()); }));
    while (Now() < 20) Frame();
    // Checks fall at 1.25, 2.5, 3.75 ... (more than 1 s apart); a 5 s timer needs more
    // than 5 s since its last run, so 5.0 is too early and 11.25 is exactly 5 s later.
    EXPECT_EQ(runs, (std::vector<double>{6.25, 12.5, 18.75}));
}

TEST_F(UtilityTest, SameCallbackTwiceRunsTwiceAndRemovingOnceLeavesOne) {
    utility_->AddUpdateTimer(1, Note("a"));
    utility_->AddUpdateTimer(1, Note("a"));
    while (Now() < 1.3) Frame();
    EXPECT_EQ(log_, "aa");
    utility_->RemoveUpdateTimer(1, Note("a"));
    log_.clear();
    while (Now() < 2.6) Frame();
    EXPECT_EQ(log_, "a");
    utility_->RemoveUpdateTimer(1, Note("a"));
    EXPECT_EQ(utility_->UpdateTimerCount(), 0u);
    utility_->RemoveUpdateTimer(3, Note("a"));  // unknown interval: nothing
}

TEST_F(UtilityTest, OneShotTimersRunOnceInStampOrder) {
    const std::int64_t now = game::SUtility::Stamp_NowDateTime();
    utility_->AddTimer(now + 2, Note("c"));
    utility_->AddTimer(now - 100, Note("b"));  // already past: next check
    utility_->AddTimer(now - 200, Note("a"));
    utility_->AddTimer(now + 60, Note("late"));
    utility_->AddTimer(now - 200, Note("A", 1));  // joins the same stamp
    while (Now() < 1.3) Frame();
    EXPECT_EQ(log_, "aAb");
    clock_->Advance(2);
    while (Now() < 5) Frame();
    EXPECT_EQ(log_, "aAbc");
    EXPECT_EQ(utility_->TimerCount(), 1u);
    utility_->RemoveTimer(now + 60, Note("late"));
    EXPECT_EQ(utility_->TimerCount(), 0u);
    utility_->RemoveTimer(now + 61, Note("late"));  // unknown stamp: nothing
}

TEST_F(UtilityTest, CallbacksMayChangeTimersDuringTheWalk) {
    const std::int64_t now = game::SUtility::Stamp_NowDateTime();
    // A one-shot that schedules another due one, and a repeating timer that removes
    // itself and a neighbour and adds a new interval.
    utility_->AddTimer(now - 1, Action::Keyed(this, 1, [&] {
                           log_ += "1";
                           utility_->AddTimer(now - 1, Note("again", 2));
                       }));
    utility_->AddTimer(now, Note("2"));
    utility_->AddUpdateTimer(1, Action::Keyed(this, 3, [&] {
                                 log_ += "r";
                                 utility_->RemoveUpdateTimer(1, Action::Keyed(this, 3, nullptr));
                                 utility_->RemoveUpdateTimer(2, Note("never", 4));
                                 utility_->AddUpdateTimer(0.5f, Note("n", 5));
                             }));
    utility_->AddUpdateTimer(2, Note("never", 4));
    utility_->CheckTimer();
    utility_->CheckUpdateTimer();  // run time 0: nothing repeating is due
    EXPECT_EQ(log_, "12");
    while (Now() < 1.3) Frame();
    EXPECT_EQ(log_, "12againr");  // the new 0.5 s timer waits for the next check
    while (Now() < 2.6) Frame();
    EXPECT_EQ(log_, "12againrn");
    EXPECT_EQ(utility_->UpdateTimerCount(), 1u);
}

TEST_F(UtilityTest, DelayWaitsForScaledTime) {
    utility_->Delay([&] { log_ += "d"; }, 1.0f);
    utility_->Delay(nullptr, 0.5f);
    engine_->GetTime().timeScale = 0;
    for (int i = 0; i < 20; ++i) engine_->Step();
    EXPECT_EQ(log_, "");
    engine_->GetTime().timeScale = 1;
    for (int i = 0; i < 3; ++i) engine_->Step();
    EXPECT_EQ(log_, "");
    for (int i = 0; i < 3; ++i) engine_->Step();
    EXPECT_EQ(log_, "d");
}

TEST_F(UtilityTest, StampsFollowTheLocalDayAcrossMidnight) {
    using game::SUtility;
    clock_->SetUtcOffset(8 * 3600);
    clock_->SetLocal({2026, 3, 14, 23, 59, 59});
    const std::int64_t lastSecond = SUtility::Stamp_NowDateTime();
    EXPECT_EQ(lastSecond, clock_->NowUnix());  // one fixed offset: stamps are Unix time
    EXPECT_EQ(SUtility::Stamp_Today_23_59_59(), lastSecond);
    EXPECT_EQ(SUtility::Stamp_Today_00_00_00(), lastSecond - 86399);
    clock_->Advance(1);
    EXPECT_EQ(SUtility::Stamp_Today_00_00_00(), lastSecond + 1);
    EXPECT_EQ(SUtility::Stamp_StampToTime(lastSecond + 1), SUtility::MakeDateTime(2026, 3, 15));
    EXPECT_EQ(SUtility::Stamp_TimeToStamp(SUtility::MakeDateTime(2026, 3, 15, 0, 0, 1)),
              lastSecond + 2);
    EXPECT_EQ(SUtility::Stamp_Date_23_59_59(SUtility::MakeDateTime(2026, 2, 28, 12)),
              SUtility::Stamp_TimeToStamp(SUtility::MakeDateTime(2026, 2, 28, 23, 59, 59)));
}

}  // namespace
