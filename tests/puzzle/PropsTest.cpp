// The board props: undo with its barrier and order, the shuffle and the
// auto-finish.

#include <algorithm>
#include <map>

#include "BoardFixture.h"
#include "engine/core/Log.h"

namespace board_test {
namespace {

class UndoTest : public BoardFixture {
protected:
    // B1 [1,1,1], B2 [2,1], B3 empty, B4 [2,2,2]: B2's 1 completes B1.
    void SetUp() override {
        BoardFixture::SetUp();
        AddLevel(1, {{{1, 1, 1}, {2, 1}, {}, {2, 2, 2}}, 0});
        Build(1);
    }
    int Stack() const { return game::CommandManager::Ins()->Count(); }
};

TEST_F(UndoTest, NothingRecordedNothingUndone) {
    EXPECT_FALSE(gm->Undo());
    ASSERT_TRUE(Tap(4));
    ASSERT_TRUE(Tap(3));
    ASSERT_TRUE(gm->transformBall());
    EXPECT_EQ(Stack(), 0);
    EXPECT_FALSE(gm->Undo());
}

TEST_F(UndoTest, ALiftedBallGoesBackBeforeTheLastMoveIsTakenBack) {
    ASSERT_TRUE(Tap(4));
    ASSERT_TRUE(Tap(3));  // a 2 onto the empty bottle
    Ref<Ball> lifted = B(2)->thisBallsStack.back();
    ASSERT_TRUE(Tap(2));  // the 1 is lifted
    EXPECT_TRUE(gm->Undo());
    EXPECT_FALSE(gm->selectedBottle);
    EXPECT_EQ(BallCounts(), (std::vector<int>{3, 2, 0, 3}));
    driver.StepSeconds(0.7);
    EXPECT_EQ(lifted->GetGameObject().GetPosition(), B(2)->BallPos2->GetPosition());
    EXPECT_EQ(B(4)->thisBallsStack.back()->GetGameObject().GetPosition(),
              B(4)->BallPos3->GetPosition());
}

TEST_F(UndoTest, TheMoveThatCompletedABottleIsABarrier) {
    ASSERT_TRUE(Tap(4));
    ASSERT_TRUE(Tap(3));  // an earlier move: a 2 onto the empty bottle
    ASSERT_TRUE(Tap(2));
    ASSERT_TRUE(Tap(1));  // completes B1
    ASSERT_EQ(B(1)->State, BottleState::Finish);
    EXPECT_FALSE(gm->Undo());
    EXPECT_EQ(Stack(), 2);
    EXPECT_EQ(B(1)->GetBallNum(), 4);

    ASSERT_TRUE(Tap(2));
    ASSERT_TRUE(Tap(3));  // B2's 2 onto B3's 2
    EXPECT_TRUE(gm->Undo());
    EXPECT_EQ(BallCounts(), (std::vector<int>{4, 1, 1, 2}));
    EXPECT_FALSE(gm->Undo());
    EXPECT_EQ(B(1)->State, BottleState::Finish);
}

TEST_F(UndoTest, MovesOfOneBallComeBackInReverseOrder) {
    AddLevel(2, {{{2, 2, 2}, {}, {}}, 0});
    Build(2);
    Ref<Ball> ball = B(1)->thisBallsStack.back();
    ASSERT_TRUE(Tap(1));
    ASSERT_TRUE(Tap(2));  // A to B
    ASSERT_TRUE(Tap(2));
    ASSERT_TRUE(Tap(3));  // B to C
    EXPECT_EQ(Stack(), 2);

    EXPECT_TRUE(gm->Undo());
    EXPECT_EQ(B(2)->thisBallsStack.back(), ball);
    EXPECT_EQ(BallCounts(), (std::vector<int>{2, 1, 0}));
    driver.StepSeconds(0.7);
    EXPECT_EQ(ball->GetGameObject().GetPosition(), B(2)->BallPos1->GetPosition());
    EXPECT_TRUE(gm->Undo());
    EXPECT_EQ(B(1)->thisBallsStack.back(), ball);
    EXPECT_EQ(BallCounts(), (std::vector<int>{3, 0, 0}));
    driver.StepSeconds(0.7);
    EXPECT_EQ(ball->GetGameObject().GetPosition(), B(1)->BallPos3->GetPosition());
    EXPECT_FALSE(gm->Undo());
}

TEST_F(UndoTest, TakingBackAMoveClearsTheCelebrationOfItsTarget) {
    ASSERT_TRUE(Tap(4));
    ASSERT_TRUE(Tap(3));
    B(3)->isPlayerFX = true;
    EXPECT_TRUE(gm->Undo());
    EXPECT_FALSE(B(3)->isPlayerFX);
}

std::map<int, int> ColourCounts(const BoardFixture& f, const std::vector<Ref<Bottle>>& bottles) {
    std::map<int, int> counts;
    for (const auto& b : bottles)
        for (const auto& ball : b->thisBallsStack) ++counts[ball->ColorNum()];
    return counts;
}

class ShuffleTest : public BoardFixture {};

TEST_F(ShuffleTest, BallCountsStayAndEmptyAndCompleteBottlesAreUntouched) {
    AddLevel(1, {{{1, 2, 3, 4}, {4, 3, 2, 1}, {5, 5, 5, 5}, {}, {1, 2}, {3, 4, 1, 2}}, 1});
    Build(1);
    ASSERT_TRUE(Tap(1));
    ASSERT_TRUE(Tap(7));  // a move, so the record has something to clear
    ASSERT_TRUE(Tap(5));  // and a lifted ball, which goes back first
    const std::vector<int> counts = BallCounts();
    const auto colours = ColourCounts(*this, gm->bottlesList);
    const auto completed = B(3)->thisBallsStack;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(gm->transformBall());
        EXPECT_FALSE(gm->selectedBottle);
        EXPECT_EQ(BallCounts(), counts);
        EXPECT_EQ(ColourCounts(*this, gm->bottlesList), colours);
        EXPECT_EQ(B(3)->thisBallsStack, completed);
        EXPECT_EQ(B(4)->GetBallNum(), 0);
        EXPECT_EQ(game::CommandManager::Ins()->Count(), 0);
        if (std::any_of(gm->bottlesList.begin(), gm->bottlesList.end(), [&](const Ref<Bottle>& b) {
                return b != B(3) && b->State == BottleState::Finish;
            })) {
            break;  // completed by chance: further rounds would deal fewer bottles
        }
    }
}

// A bottle emptied by play since the last shuffle gave up nothing this time:
// it must not be dealt the balls it gave up before.
TEST_F(ShuffleTest, ABottleEmptiedSinceTheLastShuffleIsDealtNothing) {
    AddLevel(1, {{{1, 1}, {1}, {}}, 0});
    Build(1);
    ASSERT_TRUE(gm->transformBall());  // B1 gives up two, B2 one
    ASSERT_EQ(BallCounts(), (std::vector<int>{2, 1, 0}));
    for (int move = 0; move < 2; ++move) {
        ASSERT_TRUE(Tap(1));
        ASSERT_TRUE(Tap(3));
        driver.StepSeconds(0.7);
    }
    ASSERT_EQ(BallCounts(), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(gm->transformBall());
    EXPECT_EQ(BallCounts(), (std::vector<int>{0, 1, 2}));
}

TEST_F(ShuffleTest, ASolvedBoardHasNothingToShuffleOrFinish) {
    AddLevel(1, {{{1, 1, 1, 1}, {}}, 0});
    Build(1);
    engine::LogCapture log;
    EXPECT_FALSE(gm->transformBall());
    EXPECT_FALSE(gm->AutoFinish());
    EXPECT_TRUE(log.Contains("An Error has been catched in transformBall"));
    EXPECT_TRUE(log.Contains("An Error has been catched in AutoFinish"));
    EXPECT_EQ(BallCounts(), (std::vector<int>{4, 0}));
}

TEST_F(ShuffleTest, AutoFinishCompletesTheFirstOpenBottleAndThePoolRunsShort) {
    // B1 holds one ball; the target ends with four, so three come from the
    // others, and the last bottles in board order are dealt nothing.
    AddLevel(1, {{{3}, {1, 3, 2, 1}, {2, 3, 1, 2}, {3, 1, 2}}, 1});
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        Build(1);
        ASSERT_TRUE(gm->AutoFinish());
        EXPECT_EQ(B(1)->GetBallNum(), 4);
        EXPECT_EQ(B(1)->State, BottleState::Finish);
        EXPECT_EQ(BallCounts(), (std::vector<int>{4, 4, 4, 0, 0}));
        EXPECT_EQ(B(4)->State, BottleState::Empty);
        EXPECT_EQ(game::CommandManager::Ins()->Count(), 0);
        driver.StepSeconds(0.7);
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(
                B(1)->thisBallsStack[static_cast<size_t>(slot)]->GetGameObject().GetPosition(),
                B(1)->posList[static_cast<size_t>(slot)]->GetPosition());
        }
    }
}

TEST_F(ShuffleTest, AutoFinishGathersTheColourOfTheFirstPickFromTheWholeBoard) {
    AddLevel(1, {{{1, 2, 1, 2}, {2, 1, 2, 1}}, 1});
    Build(1);
    ASSERT_TRUE(gm->AutoFinish());
    // Both colours have four balls, so the target is complete and so is the other.
    EXPECT_EQ(B(1)->State, BottleState::Finish);
    EXPECT_EQ(B(2)->State, BottleState::Finish);
    driver.StepSeconds(1.1);
    EXPECT_EQ(gm->GetWinCount(), 1);
    EXPECT_EQ(services->winDialogs.size(), 1u);
}

}  // namespace
}  // namespace board_test
