// Completing bottles and winning: the completion effects once per bottle with
// the time bonus, and the win sequence in its order.

#include "BoardFixture.h"

namespace board_test {
namespace {

using game::LevelModule;

// Moving B2's ball onto B1 completes B1 and wins; B3 is complete from the start.
const Layout kOneMoveFromWin = {{{1, 1, 1}, {1}, {2, 2, 2, 2}}, 0};

class WinTest : public BoardFixture {
protected:
    int ActiveEffects() {
        Ref<GameObject> pool = driver.GetScene().Find("EffectPool");
        int n = 0;
        for (const auto& c : pool->GetChildren()) n += c->IsActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(WinTest, ABottleCompleteFromTheStartCelebratesOnceAndAddsItsBonus) {
    AddLevel(1, kOneMoveFromWin);
    levels.LeftOverTime = 3;  // left over from an earlier attempt
    Build(1);
    EXPECT_EQ(B(3)->State, BottleState::Finish);
    EXPECT_TRUE(B(3)->isPlayerFX);
    EXPECT_EQ(services->Count("GameWin"), 1);
    EXPECT_EQ(services->bankTopUps, 1);
    EXPECT_EQ(ActiveEffects(), 0);  // the burst waits 0.3 s
    driver.StepSeconds(0.35);
    EXPECT_EQ(ActiveEffects(), 1);
    driver.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(levels.LeftOverTime, 90.0f + LevelModule::PER_ADD_TIME);
    driver.StepSeconds(0.8);
    EXPECT_EQ(ActiveEffects(), 0);    // parked again a second after it played
    EXPECT_EQ(gm->GetWinCount(), 0);  // checked, not won

    B(3)->ReFreshState(true);  // a later refresh does not celebrate again
    EXPECT_EQ(services->Count("GameWin"), 1);
    EXPECT_EQ(services->bankTopUps, 1);
}

TEST_F(WinTest, TheWinSequenceRunsInItsOrder) {
    AddLevel(1, kOneMoveFromWin);
    AddLevel(2, kOneMoveFromWin);
    Build(1);
    driver.StepSeconds(0.6);
    levels.LeftOverTime = 60;  // two stars, though the bonus will lift it to 80

    ASSERT_TRUE(Tap(2));
    ASSERT_TRUE(Tap(1));
    EXPECT_EQ(B(1)->State, BottleState::Finish);
    EXPECT_EQ(services->Count("GameWin"), 2);
    // At once: progress and play count, nothing else yet.
    EXPECT_GE(services->addProgressNum, 10);
    EXPECT_LE(services->addProgressNum, 20);
    EXPECT_EQ(services->playNum, 1);
    EXPECT_TRUE(services->winDialogs.empty());
    EXPECT_EQ(levels.UnlockedLevel(), 1);
    EXPECT_EQ(std::count(services->stats.begin(), services->stats.end(), "LevelSuccess"), 1);

    driver.StepSeconds(1.05);
    EXPECT_EQ(services->winDialogs, (std::vector<int>{2}));
    EXPECT_EQ(levels.UnlockedLevel(), 2);
    EXPECT_EQ(levels.dicLevelInfo.at(1).StarsCount, 2);
    for (const auto& b : gm->bottlesList) EXPECT_FALSE(b->isPlayerFX);
    EXPECT_EQ(gm->GetWinCount(), 1);
    EXPECT_FLOAT_EQ(levels.LeftOverTime, 80.0f);
}

// The controller used to keep a pointer to the catalogue, and the win sequence kept
// it across its one-second wait.
TEST_F(WinTest, ACatalogueGoneDuringTheWinWaitEndsTheSequence) {
    auto own = std::make_unique<LevelModule>();
    own->dicLevelDatas[1] = MakeLevel(1, kOneMoveFromWin);
    own->dicLevelInfo.emplace(1, game::LevelInfoData(1, &own->dicLevelDatas[1]));
    own->MaxLevel = 1;
    gm->SetLevels(own.get());
    own->SetNowLevel(1);
    ASSERT_TRUE(gm->Init(board, false, false));
    ASSERT_TRUE(Tap(2));
    ASSERT_TRUE(Tap(1));
    EXPECT_EQ(gm->GetWinCount(), 1);
    own.reset();
    EXPECT_EQ(gm->GetLevels(), nullptr);  // no host in this fixture either
    driver.StepSeconds(1.05);
    EXPECT_TRUE(services->winDialogs.empty());
}

TEST_F(WinTest, ReplayingAnOlderLevelDrawsSmallProgressAndNeverLowersStars) {
    AddLevel(1, kOneMoveFromWin);
    AddLevel(2, kOneMoveFromWin);
    levels.SetUnlockedLevel(2);
    levels.dicLevelInfo.at(1).StarsCount = 3;
    const float times[] = {75, 55, 30, 10, 65};  // 3, 2, 1, 0, 2 stars
    const int stars[] = {3, 2, 1, 0, 2};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Build(1);
        levels.LeftOverTime = times[i];
        ASSERT_TRUE(Tap(2));
        ASSERT_TRUE(Tap(1));
        EXPECT_GE(services->addProgressNum, 1);
        EXPECT_LE(services->addProgressNum, 2);
        driver.StepSeconds(1.05);
        EXPECT_EQ(services->winDialogs.back(), stars[i]);
        EXPECT_EQ(levels.dicLevelInfo.at(1).StarsCount, 3);
        EXPECT_EQ(levels.UnlockedLevel(), 2);
    }
}

TEST_F(WinTest, TheNextLevelFollowsAWin) {
    AddLevel(1, kOneMoveFromWin);
    AddLevel(2, {{{3, 3, 3, 5}, {5, 5, 5, 3}}, 1});
    Build(1);
    ASSERT_TRUE(Tap(2));
    ASSERT_TRUE(Tap(1));
    driver.StepSeconds(1.05);
    gm->LoadNextLevel();
    EXPECT_EQ(levels.NowLevel(), 2);
    EXPECT_EQ(gm->bottlesList.size(), 3u);
    EXPECT_EQ(Colors(1), (std::vector<int>{3, 3, 3, 5}));
    EXPECT_FLOAT_EQ(levels.LeftOverTime, 90.0f);
    EXPECT_EQ(game::CommandManager::Ins()->Count(), 0);
}

// Pooled bottles come back with their last level's states: a board built after
// a win must not read them while its first bottle completes at set-up.
TEST_F(WinTest, ABoardBuiltAfterAWinIsNeverWonUnplayed) {
    const struct {
        const char* what;
        void (*next)(GameManager&, LevelModule&);
    } cases[] = {
        {"next level", [](GameManager& g, LevelModule&) { g.LoadNextLevel(); }},
        {"restart on the next level",
         [](GameManager& g, LevelModule& l) {
             l.SetNowLevel(2);
             g.RestartGame();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AddLevel(1, kOneMoveFromWin);
        AddLevel(2, {{{2, 2, 2, 2}, {1, 1, 1}, {1}}, 0});  // complete first, then unsolved
        levels.SetUnlockedLevel(1);
        Build(1);
        ASSERT_TRUE(Tap(2));
        ASSERT_TRUE(Tap(1));
        driver.StepSeconds(1.05);
        const int wins = gm->GetWinCount();
        const size_t dialogs = services->winDialogs.size();
        c.next(*gm, levels);
        driver.StepSeconds(1.05);
        EXPECT_EQ(levels.NowLevel(), 2);
        EXPECT_EQ(gm->GetWinCount(), wins) << "won without a move";
        EXPECT_EQ(services->winDialogs.size(), dialogs);
        EXPECT_EQ(levels.UnlockedLevel(), 2);
        EXPECT_EQ(B(1)->State, BottleState::Finish);
        EXPECT_EQ(B(2)->State, BottleState::Ready);
    }
}

TEST_F(WinTest, TheStoreReviewIsAskedOnceOnALevelTheConfigurationNames) {
    // The default configuration asks on every tenth level.
    AddLevel(9, kOneMoveFromWin);
    AddLevel(10, kOneMoveFromWin);
    const struct {
        int level;
        int reviews;
    } wins[] = {{9, 0}, {10, 1}, {10, 1}};
    for (const auto& w : wins) {
        SCOPED_TRACE(w.level);
        Build(w.level);
        ASSERT_TRUE(Tap(2));
        ASSERT_TRUE(Tap(1));
        driver.StepSeconds(1.05);
        EXPECT_EQ(services->reviews, w.reviews);
    }
    EXPECT_TRUE(services->IsAlreadyPraise());
}

TEST_F(WinTest, ARestartStartsTheAttemptAfreshWithTheShopsStyles) {
    AddLevel(1, kOneMoveFromWin);
    Build(1);
    EXPECT_EQ(services->Count("GameWin"), 1);  // B3, complete from the start
    ASSERT_TRUE(Tap(2));
    ASSERT_TRUE(Tap(1));
    driver.StepSeconds(1.05);
    ASSERT_EQ(gm->GetWinCount(), 1);
    ASSERT_EQ(gm->UseExtraBottle(), game::ExtraBottleResult::Added);

    services->styles = {3, 2, 5};  // chosen in the shop meanwhile
    gm->RestartGame();
    EXPECT_EQ(services->Count("GameWin"), 3);  // the reused bottle celebrates again
    EXPECT_EQ(gm->currentBallID, 3);
    EXPECT_EQ(gm->currentBuretID, 2);
    EXPECT_EQ(gm->currentWallpaperID, 5);
    EXPECT_FALSE(gm->isGet);
    EXPECT_EQ(gm->bottlesList.size(), 3u);
    EXPECT_EQ(game::CommandManager::Ins()->Count(), 0);
    EXPECT_EQ(Colors(1), (std::vector<int>{1, 1, 1}));
    // And it can be won again.
    ASSERT_TRUE(Tap(2));
    ASSERT_TRUE(Tap(1));
    driver.StepSeconds(1.05);
    EXPECT_EQ(gm->GetWinCount(), 2);
}

}  // namespace
}  // namespace board_test
