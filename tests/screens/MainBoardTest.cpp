// The main menu as a player meets it: the real game started headless on the
// shipped resources, ending on the menu, driven through taps.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameStarted.h"
#include "client/Client.h"
#include "client/ClientConfig.h"
#include "economy/GameModule.h"
#include "economy/NotifyMark.h"
#include "economy/PlayerModule.h"
#include "economy/ShopModule.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/json/JCollection.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/widgets/AudioManager.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/ModMenu.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"
#include "screens/CommonRedPoint.h"
#include "screens/GameBoard.h"
#include "screens/LevelBoard.h"
#include "screens/MainBoard.h"
#include "screens/ShopDialog.h"
#include "screens/WallPaper.h"

using engine::GameObject;
using engine::Ref;
using game::MainBoard;

namespace {

using screens_test::ObjectOf;
using screens_test::Shown;

// A fresh install started up to its main menu, behind videos the test controls.
class MainMenu : public screens_test::GameStarted {
protected:
    MainMenu() : GameStarted("tubesort-menu", Until::MainMenu, Adverts::Videos) {}
    void TearDown() override {
        MainBoard::SignMark = nullptr;
        MainBoard::TurnMark = nullptr;
        MainBoard::ScanMark = nullptr;
        GameStarted::TearDown();
    }

    MainBoard& Board() { return *MainBoard::Ins(); }
    game::LevelModule& Levels() { return *game::Client::FindModule<game::LevelModule>(); }
    game::GameModule& Game() { return *game::Client::FindModule<game::GameModule>(); }
    game::ClientConfig& Config() { return *game::Client::Ins()->Config; }
    Ref<yondo::ui::ModMenu> Menu() { return yondo::ui::ModMenu::Ins(); }

    // The tip's text, emptied before a tap so each tap's own tip is read.
    std::string TipText() {
        auto tip = yondo::ui::CommonTip::Ins();
        return tip && tip->Content && Shown(ObjectOf(tip)) ? tip->Content->GetText() : "";
    }
    void ClearTip() {
        if (auto tip = yondo::ui::CommonTip::Ins(); tip && tip->Content) tip->Content->SetText("");
    }
    // Back to the menu the way every home button goes.
    void Home() {
        Menu()->BackTo(MainBoard::MainBoardUIGroup, true);
        driver_->Step(2);
    }
    void SetConfig(const char* json) {
        Config().UpdateThirdConfig(yondo::JObject::Parse(json));
        driver_->Step(1);
    }
};

TEST_F(MainMenu, StartUpEndsOnTheMenuWithItsGroupKept) {
    EXPECT_FALSE(game::GameBoard::Ins());
    ASSERT_TRUE(MainBoard::MainBoardUIGroup);
    EXPECT_TRUE(MainBoard::MainBoardUIGroup->Contains(Board().GetGameObject()));
    EXPECT_EQ(Board().txtLevel->GetText(), "Level 1");
    // The fold-out panel starts closed, and the locked styles are listed for the trials.
    EXPECT_FALSE(Board().isOthersOpen);
    EXPECT_FALSE(Game().listBallDontHaveInfos.empty());
}

// Every button of the menu, to the screen it opens or the tip it shows.
TEST_F(MainMenu, EachButtonReachesItsScreenOrTip) {
    // Turned on here so the buttons behind them show.
    SetConfig(R"({"SupportScan": true, "SupportCDKey": true, "SupportMoreGame": true})");
    Game().SetIsNewPlayerShowMain(true);
    Game().SetIsFirstLimitShow(false);
    Board().CheckNewPlayerReward();
    Board().CheckTimeLimitReward();
    // The desktop device has a video ready; this menu's has none.
    Game().VideoReady = [] { return false; };

    enum class Opens { Nothing, PlayScreen, LevelList, StyleShop };
    const std::string soon = yondo::LocalizedUtil::T("UI_COMMON_COMING_SOON");
    const std::string noVideo = yondo::LocalizedUtil::T("UI_MAINBOARD_BTNADDDIAMOND");
    struct Case {
        const char* name;
        Ref<GameObject> button;
        Opens opens;
        std::string tip;
    };
    MainBoard& b = Board();
    const std::vector<Case> cases = {
        {"play", ObjectOf(b.btnPlay), Opens::PlayScreen, ""},
        {"level list", ObjectOf(b.btnSelectLevel), Opens::LevelList, ""},
        {"style shop", ObjectOf(b.btnShop), Opens::StyleShop, ""},
        {"coins (store while purchases are on)", ObjectOf(b.btnCoin), Opens::Nothing, soon},
        {"coin advert, none ready", ObjectOf(b.btnVideo), Opens::Nothing, noVideo},
        {"daily sign-in", ObjectOf(b.btnSign), Opens::Nothing, soon},
        {"lucky wheel", ObjectOf(b.btnTurn), Opens::Nothing, soon},
        {"scan", ObjectOf(b.redScan), Opens::Nothing, soon},
        {"redeem", b.goRedeem, Opens::Nothing, ""},
        {"feedback", ObjectOf(b.btnFeedBack), Opens::Nothing, soon},
        {"remove ads", b.goRemoveAds, Opens::Nothing, soon},
        {"store", b.GoShop, Opens::Nothing, soon},
        {"VIP", b.GoVip, Opens::Nothing, soon},
        {"more games", b.supportMoreBtn, Opens::Nothing, soon},
        {"starter pack", b.goBuyNewPlayerReward, Opens::Nothing, soon},
        {"time-limited pack", b.goNewPlayLimitGift, Opens::Nothing, soon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Shown(c.button));
        ClearTip();
        ASSERT_TRUE(driver_->Tap(c.button));
        driver_->Step(2);
        EXPECT_EQ(static_cast<bool>(game::GameBoard::Ins()), c.opens == Opens::PlayScreen);
        EXPECT_EQ(static_cast<bool>(game::LevelBoard::Ins()), c.opens == Opens::LevelList);
        EXPECT_EQ(static_cast<bool>(game::ShopDialog::Ins()), c.opens == Opens::StyleShop);
        EXPECT_EQ(TipText(), c.tip);
        if (c.opens != Opens::Nothing) {
            EXPECT_FALSE(Shown(ObjectOf(MainBoard::Ins())));  // covered
            Home();
        }
        ASSERT_TRUE(MainBoard::Ins());
        EXPECT_TRUE(Shown(ObjectOf(MainBoard::Ins())));
    }
}

TEST_F(MainMenu, CoinButtonWithPurchasesOffOffersTheAdvert) {
    SetConfig(R"({"SupportIAP": false})");
    // Purchases off: no store, VIP, remove-ads or offers.
    for (const Ref<GameObject>& o : {Board().GoShop, Board().GoVip, Board().goRemoveAds,
                                     Board().goBuyNewPlayerReward, Board().goNewPlayLimitGift}) {
        EXPECT_FALSE(Shown(o)) << o->GetName();
    }
    Game().VideoReady = [] { return false; };  // and no video ready
    ClearTip();
    ASSERT_TRUE(driver_->Tap(ObjectOf(Board().btnCoin)));
    EXPECT_EQ(TipText(), yondo::LocalizedUtil::T("UI_MAINBOARD_BTNADDDIAMOND"));
}

TEST_F(MainMenu, PlayStartsTheHighestUnlockedLevelAndStaysOnTheLastOnceAllAreWon) {
    const int last = Levels().MaxLevel;
    struct Case {
        int unlocked, now, plays;
    };
    const Case cases[] = {{12, 3, 12}, {last, 1, last}, {last + 1, 5, last}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        Levels().SetUnlockedLevel(c.unlocked);
        Levels().SetNowLevel(c.now);
        ASSERT_TRUE(driver_->Tap(ObjectOf(Board().btnPlay)));
        driver_->Step(2);
        ASSERT_TRUE(game::GameBoard::Ins());
        EXPECT_EQ(Levels().NowLevel(), c.plays);
        Home();
        EXPECT_EQ(Board().txtLevel->GetText(), "Level " + std::to_string(c.plays));
    }
}

TEST_F(MainMenu, ALevelPickedFromItsListPlaysAndHomeComesBack) {
    Levels().SetUnlockedLevel(9);
    ASSERT_TRUE(driver_->Tap(ObjectOf(Board().btnSelectLevel)));
    driver_->Step(2);
    ASSERT_TRUE(game::LevelBoard::Ins());
    Ref<engine::ScrollList> list = game::LevelBoard::Ins()->scrollerLevel;
    ASSERT_TRUE(list->GetCell(3));
    ASSERT_TRUE(driver_->Tap(list->GetCell(3)));  // level 4
    driver_->Step(2);
    EXPECT_FALSE(game::LevelBoard::Ins());
    ASSERT_TRUE(game::GameBoard::Ins());
    EXPECT_EQ(Levels().NowLevel(), 4);
    EXPECT_FALSE(game::GameManager::Ins()->bottlesList.empty());
    Home();
    EXPECT_TRUE(Shown(ObjectOf(MainBoard::Ins())));
    // Play goes on from the newest level, not the one replayed.
    EXPECT_EQ(Board().txtLevel->GetText(), "Level 9");
}

TEST_F(MainMenu, RedDotsFollowTheirMarksAndAreBoundAgainWhenUncovered) {
    auto sign = std::make_shared<game::NotifyMark>();
    auto turn = std::make_shared<game::NotifyMark>();
    sign->ChangeNotify(true);  // already on before the dot binds
    MainBoard::SignMark = [sign] { return sign; };
    MainBoard::TurnMark = [turn] { return turn; };
    // Bound when the board becomes visible again (here: back from the level list).
    Board().BtnOpenSelectLevel();
    driver_->Step(2);
    EXPECT_EQ(sign->ListenerCount(), 0u);  // covered: the dots let go
    Home();
    const Ref<GameObject> signDot = Board().redSign->goRedPoint;
    const Ref<GameObject> turnDot = Board().redTurn->goRedPoint;
    EXPECT_TRUE(Shown(signDot));
    EXPECT_FALSE(Shown(turnDot));
    turn->ChangeNotify(true);
    sign->ChangeNotify(false);
    EXPECT_FALSE(Shown(signDot));
    EXPECT_TRUE(Shown(turnDot));
    EXPECT_EQ(sign->ListenerCount(), 1u);
    EXPECT_EQ(turn->ListenerCount(), 1u);
    // The scan button shown by the configuration while the menu is open: its dot
    // binds at once.
    auto scan = std::make_shared<game::NotifyMark>();
    scan->ChangeNotify(true);
    MainBoard::ScanMark = [scan] { return scan; };
    SetConfig(R"({"SupportScan": true})");
    EXPECT_TRUE(Shown(Board().redScan->goRedPoint));
    // A feature that is not there: its dot stays hidden.
    MainBoard::TurnMark = nullptr;
    Board().BtnOpenSelectLevel();
    driver_->Step(2);
    Home();
    EXPECT_FALSE(Shown(turnDot));
    EXPECT_EQ(turn->ListenerCount(), 0u);
}

TEST_F(MainMenu, CountdownRefreshIsSubscribedOnceHoweverManyLevelsArePlayed) {
    auto& refresh = game::GameModule::RefreshTimeLeftGiftTime;
    const size_t shown = refresh.Count();
    ASSERT_GE(shown, 1u);
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(driver_->Tap(ObjectOf(Board().btnPlay)));
        driver_->Step(2);
        ASSERT_TRUE(game::GameBoard::Ins());
        EXPECT_EQ(refresh.Count(), shown - 1);  // covered: not refreshing
        Levels().SetUnlockedLevel(level + 1);   // as a won level leaves it
        Home();
        // Shown, uncovered and enabled all subscribe; the refresh is there once.
        EXPECT_EQ(refresh.Count(), shown);
    }
    // Closed for good: gone from the list.
    Menu()->BackTo(nullptr, true);
    driver_->Step(2);
    EXPECT_FALSE(MainBoard::Ins());
    EXPECT_EQ(refresh.Count(), shown - 1);
}

TEST_F(MainMenu, TimeLimitedOfferCountsDownAndHidesWhenItsTimeIsUp) {
    Game().SetIsFirstLimitShow(false);
    Board().CheckTimeLimitReward();
    ASSERT_TRUE(Shown(Board().goNewPlayLimitGift));
    driver_->AdvanceClock(2);
    driver_->StepSeconds(1.5);
    EXPECT_EQ(Board().txtTime->GetText(), "47:59:58");
    driver_->AdvanceClock(static_cast<double>(Config().Time_Pack_left_time));
    driver_->StepSeconds(2);
    EXPECT_FALSE(Shown(Board().goNewPlayLimitGift));
}

TEST_F(MainMenu, RemovingAdvertsHidesItsButtonWhileTheMenuStaysOpen) {
    ASSERT_TRUE(Shown(Board().goRemoveAds));
    Game().IsNoADS = true;
    Game().RemoveAds();
    driver_->Step(1);
    EXPECT_FALSE(Shown(Board().goRemoveAds));
}

TEST_F(MainMenu, CoinAdvertPaysOnceWatchedAndThenCoolsDown) {
    Game().VideoReady = [] { return true; };
    const std::string noVideo = yondo::LocalizedUtil::T("UI_MAINBOARD_BTNADDDIAMOND");
    // The button's dot lights at the next look once an advert may play.
    EXPECT_EQ(Board().txtColdTime->GetText(), "");
    EXPECT_FALSE(Shown(Board().goRedPoint));
    driver_->StepSeconds(MainBoard::VIDEO_DOT_INTERVAL + 0.5);
    EXPECT_TRUE(Shown(Board().goRedPoint));

    const int coins = Game().PlayerGold();
    ClearTip();
    ASSERT_TRUE(driver_->Tap(ObjectOf(Board().btnVideo)));
    EXPECT_EQ(Game().PlayerGold(), coins + game::GameModule::ADS_REWARD_COIN);
    EXPECT_EQ(TipText(), yondo::LocalizedUtil::T("AddDiamondDialog_OnUiShow", 100));
    EXPECT_FLOAT_EQ(Game().AdsColdTime, game::GameModule::ADS_COLDTIME);
    driver_->Step(1);
    EXPECT_EQ(Board().txtColdTime->GetText(), "01:59");

    // Cooling down: no advert, no coins, and the dot goes at its next look.
    ClearTip();
    ASSERT_TRUE(driver_->Tap(ObjectOf(Board().btnVideo)));
    EXPECT_EQ(TipText(), noVideo);
    EXPECT_EQ(static_cast<int>(videos_->placements.size()), 1);
    driver_->StepSeconds(MainBoard::VIDEO_DOT_INTERVAL + 0.5);
    EXPECT_FALSE(Shown(Board().goRedPoint));

    // Closed early: nothing paid.
    Game().AdsColdTime = 0;
    videos_->watched = false;
    ASSERT_TRUE(driver_->Tap(ObjectOf(Board().btnVideo)));
    EXPECT_EQ(static_cast<int>(videos_->placements.size()), 2);
    EXPECT_EQ(Game().PlayerGold(), coins + game::GameModule::ADS_REWARD_COIN);
    EXPECT_EQ(Game().AdsColdTime, 0);
}

TEST_F(MainMenu, BannerShowsWhenTheMenuShowsAndEachTimeItComesBack) {
    const int shown = videos_->banners;
    EXPECT_GE(shown, 1);
    Board().BtnOpenSelectLevel();
    driver_->Step(2);
    const int withList = videos_->banners;  // the level list shows one too
    Home();
    EXPECT_EQ(videos_->banners, withList + 1);
}

TEST_F(MainMenu, SwitchesSetMusicAndVibrationAndTheFoldOutOpensAndCloses) {
    MainBoard& b = Board();
    ASSERT_TRUE(driver_->Tap(ObjectOf(b.btnOthers)));
    driver_->StepSeconds(0.6);
    EXPECT_TRUE(b.isOthersOpen);
    EXPECT_NEAR(b.rectOthers->GetLocalPosition().y, 0, 0.01);

    auto audio = yondo::ui::AudioManager::Ins();
    ASSERT_TRUE(driver_->Tap(ObjectOf(b.togMusic)));
    EXPECT_EQ(audio->MusicPlayer->GetVol(), 0);
    EXPECT_EQ(audio->SfxPlayer->GetVol(), 0);
    EXPECT_FALSE(Shown(b.goSoundOn));
    EXPECT_TRUE(Shown(b.goSoundOff));
    ASSERT_TRUE(driver_->Tap(ObjectOf(b.togSound)));
    EXPECT_FALSE(game::GameManager::IsVibrate());
    EXPECT_TRUE(Shown(b.goMusicOff));

    // Changed elsewhere (the pause dialog): the menu reads them again when uncovered.
    game::GameManager::SetIsVibrate(true);
    audio->MusicPlayer->SetVol(1);
    b.BtnOpenSelectLevel();
    driver_->Step(2);
    Home();
    EXPECT_TRUE(b.togMusic->IsOn());
    EXPECT_TRUE(b.togSound->IsOn());
    EXPECT_TRUE(Shown(b.goMusicOn));

    ASSERT_TRUE(driver_->Tap(ObjectOf(b.btnOthers)));
    driver_->StepSeconds(0.6);
    EXPECT_FALSE(b.isOthersOpen);
    EXPECT_GT(b.rectOthers->GetLocalPosition().y, 200);
}

TEST_F(MainMenu, ShowsTheWallpaperChosenInTheShopWhenItComesBack) {
    auto* shop = game::Client::FindModule<game::ShopModule>();
    shop->MarkUnlocked(game::UnlockType::WallPaper, 3);
    ASSERT_TRUE(shop->Select(game::UnlockType::WallPaper, 3));
    Board().BtnOpenSelectLevel();
    driver_->Step(2);
    Home();
    auto paper = Board().rectWallpaper->GetComponent<game::WallPaper>();
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->ShownId(), 3);
    EXPECT_EQ(Game().CurrentPaperIndex, 3);
}

}  // namespace
