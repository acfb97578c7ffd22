// The move rule, driven by taps on bottles by name: every row of the rule,
// the movements' end points and sounds, and the guide arrows.

#include "BoardFixture.h"
#include "engine/render/CanvasSpace.h"

namespace board_test {
namespace {

// B1 Ready (top 2), B2 Full (top 1), B3 complete, B4 Ready (top 2), B5 empty, B6 Ready (top 3).
const Layout kBoard = {{{1, 2}, {2, 1, 2, 1}, {4, 4, 4, 4}, {2}, {}, {3, 3, 3}}, 0};

struct MoveCase {
    const char* what;
    std::vector<int> taps;
    int selected;             // bottle number, 0 = none
    std::vector<int> counts;  // balls per bottle afterwards
    int recorded;             // moves on the undo record
};

class MoveRuleTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        AddLevel(1, kBoard);
        Build(1);
    }
    int Selected() const { return gm->selectedBottle ? gm->selectedBottle->number : 0; }
};

TEST_F(MoveRuleTest, EveryRowOfTheRule) {
    const MoveCase cases[] = {
        {"nothing selected, empty bottle", {5}, 0, {2, 4, 4, 1, 0, 3}, 0},
        {"nothing selected, complete bottle", {3}, 0, {2, 4, 4, 1, 0, 3}, 0},
        {"nothing selected, ready bottle lifts", {1}, 1, {2, 4, 4, 1, 0, 3}, 0},
        {"nothing selected, full bottle lifts", {2}, 2, {2, 4, 4, 1, 0, 3}, 0},
        {"the selected bottle again puts back", {1, 1}, 0, {2, 4, 4, 1, 0, 3}, 0},
        {"onto an empty bottle", {1, 5}, 0, {1, 4, 4, 1, 1, 3}, 1},
        {"onto its own colour", {1, 4}, 0, {1, 4, 4, 2, 0, 3}, 1},
        {"onto another colour switches", {1, 6}, 6, {2, 4, 4, 1, 0, 3}, 0},
        {"onto a full bottle switches", {1, 2}, 2, {2, 4, 4, 1, 0, 3}, 0},
        {"a complete bottle is ignored while selected", {1, 3}, 1, {2, 4, 4, 1, 0, 3}, 0},
        {"from a full bottle", {2, 5}, 0, {2, 3, 4, 1, 1, 3}, 1},
        {"three balls still take only their top colour", {4, 6}, 6, {2, 4, 4, 1, 0, 3}, 0},
        {"two moves", {1, 4, 4, 5}, 0, {1, 4, 4, 1, 1, 3}, 2},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Build(1);
        for (int t : c.taps) ASSERT_TRUE(Tap(t));
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(BallCounts(), c.counts);
        EXPECT_EQ(game::CommandManager::Ins()->Count(), c.recorded);
    }
}

TEST_F(MoveRuleTest, StatesFollowTheBalls) {
    ASSERT_TRUE(Tap(2));
    ASSERT_TRUE(Tap(5));  // Full gives up its top: Ready
    EXPECT_EQ(B(2)->State, BottleState::Ready);
    EXPECT_EQ(B(5)->State, BottleState::Ready);
    EXPECT_TRUE(B(5)->CanMoveTo(B(2)->GetPeekBall()) == false);  // 1 on top of 5, 2 on top of 2
    EXPECT_TRUE(B(2)->CanMoveTo(B(1)->GetPeekBall()));
}

TEST_F(MoveRuleTest, TheLiftedBallHoversAndTheDroppedOneLandsInTheFreeSlot) {
    Ref<Ball> ball = B(1)->thisBallsStack.back();
    ASSERT_TRUE(Tap(1));
    EXPECT_EQ(services->Count("BallUp"), 1);
    driver.StepSeconds(Ball::LIFT_TIME + 0.05);
    EXPECT_EQ(ball->GetGameObject().GetPosition(), B(1)->BallOnClickPOS->GetPosition());

    ASSERT_TRUE(Tap(4));
    EXPECT_EQ(services->Count("BallFly"), 1);
    driver.StepSeconds(Ball::DROP_FLY_TIME + Ball::DROP_FALL_TIME + 0.05);
    EXPECT_EQ(ball->GetGameObject().GetPosition(), B(4)->BallPos2->GetPosition());
    EXPECT_EQ(B(4)->thisBallsStack.back(), ball);
    EXPECT_TRUE(ball->GetGameObject().IsChildOf(B(4)->GetGameObject()));
}

TEST_F(MoveRuleTest, ANewerMovementTakesOverARunningOne) {
    Ref<Ball> ball = B(1)->thisBallsStack.back();
    ASSERT_TRUE(Tap(1));
    driver.StepSeconds(0.1);
    ASSERT_TRUE(Tap(1));  // put back before the lift ends
    driver.StepSeconds(Ball::LIFT_TIME + 0.05);
    EXPECT_EQ(ball->GetGameObject().GetPosition(), B(1)->BallPos2->GetPosition());
}

TEST_F(MoveRuleTest, GuideArrowsBobOverEveryBottleThatCanTakeTheLiftedBall) {
    auto arrowsShown = [&] {
        std::vector<int> shown;
        for (const auto& b : gm->bottlesList)
            if (b->ArrowLight->GetGameObject().IsActiveSelf()) shown.push_back(b->number);
        return shown;
    };
    ASSERT_TRUE(Tap(1));  // a 2 is lifted: B4 (top 2) and B5 (empty) can take it
    EXPECT_EQ(arrowsShown(), (std::vector<int>{4, 5}));
    driver.StepSeconds(0.3);
    EXPECT_TRUE(B(4)->seq.IsPlaying());
    ASSERT_TRUE(Tap(4));
    EXPECT_TRUE(arrowsShown().empty());
    EXPECT_EQ(B(4)->ArrowLight->GetGameObject().GetLocalPosition(),
              B(4)->upPos->GetLocalPosition());

    // Past the configured level no arrows show.
    AddLevel(20, kBoard);
    Build(20);
    ASSERT_TRUE(Tap(1));
    EXPECT_TRUE(arrowsShown().empty());
}

TEST_F(MoveRuleTest, GetCanMoveBottleFindsTheFirstTaker) {
    EXPECT_FALSE(gm->GetCanMoveBottle());  // nothing selected
    ASSERT_TRUE(Tap(6));                   // a 3: only the empty bottle takes it
    EXPECT_EQ(gm->GetCanMoveBottle(), B(5));
    ASSERT_TRUE(Tap(6));
    ASSERT_TRUE(Tap(2));  // a 1 from the full bottle: B3 is complete in 4s, B5 empty
    EXPECT_EQ(gm->GetCanMoveBottle(), B(5));
}

}  // namespace
}  // namespace board_test

namespace board_test {
namespace {

// The window path: a press and release on the picture finds the bottle
// through the hit test, also when it lands on one of its balls.
TEST_F(MoveRuleTest, ClicksOnTheTubeOrItsBallsReachTheBottle) {
    auto click = [&](Ref<GameObject> object) {
        const engine::Vec3 p = object->GetPosition();
        driver.Click(engine::canvas::WorldToCanvas({p.x, p.y}));
    };
    click(Ref<GameObject>(&B(1)->thisBallsStack[0]->GetGameObject()));
    EXPECT_EQ(Selected(), 1);
    click(Ref<GameObject>(&B(5)->GetGameObject()));
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(BallCounts(), (std::vector<int>{1, 4, 4, 1, 1, 3}));
}

}  // namespace
}  // namespace board_test
