// Building a board: bottles and balls from the layout, the row layout, the
// extra bottle, and objects reused from an earlier level with nothing leaking.

#include "BoardFixture.h"

#include <unordered_set>

#include "engine/core/Log.h"

namespace board_test {
namespace {

// n bottles of which the first n - empties hold a ball each of distinct colours.
Layout Bottles(int n) {
    Layout layout;
    for (int i = 0; i < n - 2; ++i) layout.filled.push_back({1 + i % 8});
    layout.empty = 2;
    return layout;
}

struct RowCase {
    int bottles;
    int rows;
    std::vector<int> sizes;  // children of rows 1..3
};

TEST(RowLayoutTest, RowsAndSharesForEveryBoardSize) {
    const RowCase cases[] = {
        {5, 1, {5}},     {7, 2, {4, 3}},     {10, 2, {5, 5}},    {11, 2, {6, 5}},
        {12, 2, {6, 6}}, {13, 3, {5, 4, 4}}, {16, 3, {6, 5, 5}}, {18, 3, {6, 6, 6}},
        {1, 1, {1}},     {6, 2, {3, 3}},
    };
    for (const RowCase& c : cases) {
        EXPECT_EQ(GameManager::InitGrid(c.bottles), c.rows) << c.bottles;
        EXPECT_EQ(GameManager::RowShares(c.bottles), c.sizes) << c.bottles;
    }
}

class BoardSetUpTest : public BoardFixture {};

TEST_F(BoardSetUpTest, BoardsOfEverySizeFillTheirRowsFrontLoaded) {
    const RowCase cases[] = {
        {5, 1, {5, 0, 0}},  {7, 2, {4, 3, 0}},  {10, 2, {5, 5, 0}}, {11, 2, {6, 5, 0}},
        {12, 2, {6, 6, 0}}, {13, 3, {5, 4, 4}}, {16, 3, {6, 5, 5}}, {18, 3, {6, 6, 6}},
    };
    int id = 1;
    for (const RowCase& c : cases) AddLevel(id++, Bottles(c.bottles));
    id = 1;
    for (const RowCase& c : cases) {
        Build(id++);
        EXPECT_EQ(gm->res, c.rows) << c.bottles;
        EXPECT_EQ(RowSizes(), c.sizes) << c.bottles;
        // Board order runs row by row.
        Ref<GameObject> firstRow = board->GetChild(0);
        EXPECT_EQ(firstRow->GetChild(0)->GetName(), "Bottle_1");
        EXPECT_EQ(gm->bottlesList.back()->GetGameObject().GetName(),
                  "Bottle_" + std::to_string(c.bottles));
    }
}

TEST_F(BoardSetUpTest, BallsLandBottomFirstAndZerosAreSkipped) {
    AddLevel(1, {{{1, 2, 3, 4}, {0}, {4, 0, 3, 2}, {1, 2, 3, 4}, {4, 3, 2, 1}}, 2});
    Build(1);
    ASSERT_EQ(gm->bottlesList.size(), 7u);
    EXPECT_EQ(Colors(1), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Colors(2), (std::vector<int>{}));
    EXPECT_EQ(Colors(3), (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(B(2)->State, BottleState::Empty);  // listed, yet empty
    EXPECT_EQ(B(3)->State, BottleState::Ready);
    EXPECT_EQ(B(1)->State, BottleState::Full);
    EXPECT_EQ(B(7)->State, BottleState::Empty);
    EXPECT_EQ(B(7)->number, 7);
    EXPECT_EQ(gm->ballsList.size(), 15u);
    EXPECT_FLOAT_EQ(levels.LeftOverTime, 90.0f);
    // The bottom ball sits in the bottom slot.
    EXPECT_EQ(B(1)->thisBallsStack[0]->GetGameObject().GetPosition(),
              B(1)->BallPos1->GetPosition());
    EXPECT_EQ(services->stats.front(), "LevelStart");
    EXPECT_EQ(services->stats.at(1), "LevelStart1");  // level 1 is a milestone
}

TEST_F(BoardSetUpTest, AnExtraBottleRelaysTheRowsOncePerAttempt) {
    AddLevel(1, Bottles(10));
    Build(1);
    EXPECT_EQ(RowSizes(), (std::vector<int>{5, 5, 0}));
    EXPECT_EQ(gm->UseExtraBottle(), game::ExtraBottleResult::Added);
    EXPECT_EQ(RowSizes(), (std::vector<int>{6, 5, 0}));
    EXPECT_EQ(B(11)->State, BottleState::Empty);
    EXPECT_EQ(gm->UseExtraBottle(), game::ExtraBottleResult::AlreadyUsed);
    EXPECT_EQ(gm->bottlesList.size(), 11u);
    EXPECT_EQ(services->bottlesSpent, 1);

    gm->RestartGame();
    EXPECT_EQ(gm->bottlesList.size(), 10u);
    EXPECT_EQ(gm->UseExtraBottle(), game::ExtraBottleResult::Added);
    EXPECT_EQ(services->bottlesSpent, 2);
}

TEST_F(BoardSetUpTest, AFullBoardRefusesTheExtraBottleAndSpendsNothing) {
    AddLevel(1, Bottles(18));
    Build(1);
    EXPECT_EQ(gm->UseExtraBottle(), game::ExtraBottleResult::BoardFull);
    EXPECT_EQ(gm->bottlesList.size(), 18u);
    EXPECT_EQ(services->bottlesSpent, 0);
    EXPECT_FALSE(gm->isGet);
    EXPECT_EQ(services->tips.back(), "UI_GAMEBOARD_BOTTLE_FULL");
    EXPECT_EQ(RowSizes(), (std::vector<int>{6, 6, 6}));
}

TEST_F(BoardSetUpTest, ASecondLevelReusesThePiecesAndInheritsNothing) {
    AddLevel(1, {{{1, 1, 1, 2}, {2, 2, 2, 1}}, 1});
    AddLevel(2, {{{3, 3, 3, 4}, {4, 4, 4, 3}, {5}}, 1});
    Build(1);
    std::unordered_set<engine::ObjectId> firstBalls, firstBottles;
    for (const auto& b : gm->ballsList) firstBalls.insert(b.GetId());
    for (const auto& b : gm->bottlesList) firstBottles.insert(b.GetId());
    // Leave marks on the first board: a selection, a completion, an arrow.
    ASSERT_TRUE(Tap(1));
    ASSERT_TRUE(Tap(3));  // 2 onto the empty bottle
    B(2)->isPlayerFX = true;
    B(2)->ShowArrow();
    driver.StepSeconds(0.2);

    Build(2, true);
    int reusedBalls = 0, reusedBottles = 0;
    for (const auto& b : gm->ballsList) reusedBalls += firstBalls.count(b.GetId());
    for (const auto& b : gm->bottlesList) reusedBottles += firstBottles.count(b.GetId());
    EXPECT_EQ(reusedBalls, 8);
    EXPECT_EQ(reusedBottles, 3);
    EXPECT_EQ(gm->ballsList.size(), 9u);
    EXPECT_EQ(Colors(1), (std::vector<int>{3, 3, 3, 4}));
    EXPECT_EQ(Colors(3), (std::vector<int>{5}));
    EXPECT_EQ(Colors(4), (std::vector<int>{}));
    EXPECT_EQ(game::CommandManager::Ins()->Count(), 0);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(B(n)->isPlayerFX);
        EXPECT_FALSE(B(n)->ArrowLight->GetGameObject().IsActiveSelf());
        EXPECT_EQ(B(n)->number, n);
        EXPECT_TRUE(B(n)->GetGameObject().IsActiveInHierarchy());
    }
    EXPECT_FALSE(gm->selectedBottle);
    // Parked pieces stay inactive under their pools.
    size_t parkedBalls = 0;
    for (const auto& c : driver.GetScene().Find("BallPool")->GetChildren())
        parkedBalls += c->IsActiveSelf() ? 0 : 1;
    EXPECT_EQ(parkedBalls, 0u);  // 8 old balls all came back into use, one more was made
}

TEST_F(BoardSetUpTest, BoardNumbersOutsideTheCatalogueAreBroughtIntoIt) {
    AddLevel(1, Bottles(5));
    AddLevel(2, Bottles(6));
    levels.SetNowLevel(9);
    ASSERT_TRUE(gm->Init(board, false, false));
    EXPECT_EQ(levels.NowLevel(), 2);
    EXPECT_EQ(gm->bottlesList.size(), 6u);

    // The next-level path stays on the last level and says so.
    gm->LoadNextLevel();
    EXPECT_EQ(levels.NowLevel(), 2);
    EXPECT_EQ(services->tips.back(), "UI_GAMEBOARD_LASTLEVEL");
    EXPECT_EQ(gm->bottlesList.size(), 6u);

    // The developer jump lands on the last level at most.
    levels.SetNowLevel(1);
    gm->Init(board, false, false);
    gm->UnlockLevel(2);
    EXPECT_EQ(levels.NowLevel(), 2);
    EXPECT_LE(levels.UnlockedLevel(), 3);
}

// Levels 2 and 3 were refused at load: they stay in the catalogue's progress
// but play never builds an empty board for them.
TEST_F(BoardSetUpTest, PlayStepsOverLevelsWhoseLayoutWasRefused) {
    AddLevel(1, {{{1, 1, 1}, {1}}, 0});
    AddLevel(4, {{{2, 2, 2}, {2}}, 0});
    const struct {
        int asked;
        int played;
    } cases[] = {{1, 1}, {2, 4}, {3, 4}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        engine::LogCapture log;
        levels.SetNowLevel(c.asked);
        ASSERT_TRUE(gm->Init(board, false, false));
        EXPECT_EQ(levels.NowLevel(), c.played);
        EXPECT_EQ(gm->bottlesList.size(), 2u);
        EXPECT_EQ(log.Contains("has no playable layout; playing level"), c.asked != c.played);
    }
    // Past the last playable level, play stays on it.
    levels.dicLevelDatas.erase(4);
    levels.SetNowLevel(4);
    ASSERT_TRUE(gm->Init(board, false, false));
    EXPECT_EQ(levels.NowLevel(), 1);
}

TEST_F(BoardSetUpTest, ALevelWithoutLayoutBuildsNothing) {
    engine::LogCapture log;
    levels.SetNowLevel(1);
    EXPECT_FALSE(gm->Init(board, false, false));
    EXPECT_TRUE(log.Contains("has no layout"));
    EXPECT_TRUE(gm->bottlesList.empty());
}

}  // namespace
}  // namespace board_test
