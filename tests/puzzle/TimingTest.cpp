// How long the board's movements take and how they ease, measured on the
// objects themselves frame by frame. The numbers are the ones players feel
// (a half-second lift that bounces, a quick straight flight, a 20 s bonus that
// counts up over half a second), so they are written here as plain numbers
// rather than read from the classes under test.

#include <cmath>
#include <functional>

#include "BoardFixture.h"

namespace board_test {
namespace {

using engine::Vec3;

// The eases written out independently of the tween library.
double Linear(double t) {
    return t;
}
double OutQuad(double t) {
    return 1 - (1 - t) * (1 - t);
}
double OutBounce(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5 / d, n * t * t + 0.75;
    if (t < 2.5 / d) return t -= 2.25 / d, n * t * t + 0.9375;
    return t -= 2.625 / d, n * t * t + 0.984375;
}

// Where a point lies between a and b, as a fraction of the way.
double Along(Vec3 p, Vec3 a, Vec3 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
}

// B1 [1, 2] lifts its 2 onto B2 [2]; B3 [3, 3, 3] and B4 [3] complete B3.
const Layout kBoard = {{{1, 2}, {2}, {3, 3, 3}, {3}}, 1};

class TimingTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        AddLevel(1, kBoard);
        Build(1);
        driver.StepSeconds(1);  // nothing from the set-up still runs
    }
};

struct Stage {
    const char* what;
    double seconds;                   // how long the stage lasts
    double (*ease)(double);           // how its progress grows
    std::function<double()> reached;  // progress the board shows now, 0 … 1
};

// Checks a stage at a quarter, a half, just before its end and at its end,
// counted in 1/60 s frames from the moment it began.
void CheckStage(engine::Driver& driver, const Stage& stage) {
    SCOPED_TRACE(stage.what);
    const int frames = static_cast<int>(std::lround(stage.seconds * 60));
    int done = 0;
    for (int at : {frames / 4, frames / 2, frames - 1, frames}) {
        driver.Step(at - done);
        done = at;
        const double t = std::min(1.0, at / 60.0 / stage.seconds);
        EXPECT_NEAR(stage.reached(), stage.ease(t), 1e-3) << "after " << at << " frames";
    }
}

TEST_F(TimingTest, LiftDropAndBonusTakeTheirTimeWithTheirEases) {
    Ref<Ball> ball = B(1)->thisBallsStack.back();
    const Vec3 slot = ball->GetGameObject().GetPosition();
    const Vec3 liftPoint = B(1)->BallOnClickPOS->GetPosition();
    auto at = [&] { return ball->GetGameObject().GetPosition(); };

    ASSERT_TRUE(Tap(1));
    driver.Step(1);  // a tap's movement starts moving on the next frame
    CheckStage(driver, {"lift: 0.5 s, bouncing in", 0.5, OutBounce,
                        [&] { return Along(at(), slot, liftPoint); }});

    const Vec3 otherLift = B(2)->BallOnClickPOS->GetPosition();
    const Vec3 landing = B(2)->BallPos2->GetPosition();
    ASSERT_TRUE(Tap(2));
    driver.Step(1);
    CheckStage(driver, {"flight to the other tube: 0.15 s, straight", 0.15, Linear,
                        [&] { return Along(at(), liftPoint, otherLift); }});
    CheckStage(driver, {"fall into the slot: 0.5 s, bouncing in", 0.5, OutBounce,
                        [&] { return Along(at(), otherLift, landing); }});
}

TEST_F(TimingTest, ACompletedTubeCountsItsBonusUp) {
    const float before = levels.LeftOverTime;
    ASSERT_TRUE(Tap(4));
    driver.StepSeconds(0.6);
    ASSERT_TRUE(Tap(3));  // the 3 lands on B3 after 0.15 + 0.5 s
    ASSERT_TRUE(driver.StepUntil([&] { return B(3)->State == BottleState::Finish; }, 60));
    driver.Step(1);  // begun in the frame the ball landed, counting from the next
    CheckStage(driver, {"time bonus: +20 s over 0.5 s, the default ease", 0.5, OutQuad,
                        [&] { return (levels.LeftOverTime - before) / 20.0; }});
}

TEST_F(TimingTest, TheBurstWaitsThreeTenthsOfASecond) {
    Ref<GameObject> pool = driver.GetScene().Find("EffectPool");
    auto bursts = [&] {
        int n = 0;
        for (const auto& c : pool->GetChildren()) n += c->IsActiveSelf() ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(Tap(4));
    driver.StepSeconds(0.6);
    ASSERT_TRUE(Tap(3));
    ASSERT_TRUE(driver.StepUntil([&] { return B(3)->State == BottleState::Finish; }, 60));
    driver.Step(17);
    EXPECT_EQ(bursts(), 0) << "0.28 s after the completion";
    driver.Step(2);
    EXPECT_EQ(bursts(), 1) << "0.32 s after the completion";
}

TEST_F(TimingTest, GuideArrowsBobDownAndUpWithARest) {
    ASSERT_TRUE(Tap(1));  // the lifted 2 can go to B2 and to the empty B5
    driver.Step(1);
    Ref<GameObject> arrow(&B(2)->ArrowLight->GetGameObject());
    const Vec3 up = B(2)->upPos->GetLocalPosition();
    const Vec3 down = B(2)->downPos->GetLocalPosition();
    auto reached = [&](Vec3 from, Vec3 to) {
        return [=] { return Along(arrow->GetLocalPosition(), from, to); };
    };
    CheckStage(driver, {"arrow down: 0.5 s", 0.5, OutQuad, reached(up, down)});
    CheckStage(driver,
               {"rest at the bottom: 0.2 s", 0.2, [](double) { return 0.0; }, reached(down, up)});
    CheckStage(driver, {"arrow up: 0.5 s", 0.5, OutQuad, reached(down, up)});
}

}  // namespace
}  // namespace board_test
