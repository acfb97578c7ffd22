// The win screen, the reward card and the pause dialog as a player meets them:
// the real game started headless on the shipped resources, on the play screen,
// driven through taps.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameStarted.h"
#include "app/Scenes.h"
#include "client/Client.h"
#include "economy/GameModule.h"
#include "economy/ShopModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/driver/Driver.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/localization/LanguageEnum.h"
#include "framework/resources/JsonTemplateLoader.h"
#include "framework/widgets/AudioManager.h"
#include "framework/widgets/AudioPlayer.h"
#include "framework/widgets/ModMenu.h"
#include "platform/DesktopDevice.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"
#include "screens/GameBoard.h"
#include "screens/GamePauseDialog.h"
#include "screens/GameRewardDialog.h"
#include "screens/GameWinDialog.h"
#include "screens/MainBoard.h"
#include "screens/WallPaper.h"

using engine::GameObject;
using engine::Ref;
using game::GameBoard;
using game::GameManager;
using game::GamePauseDialog;
using game::GameRewardDialog;
using game::GameWinDialog;
using game::UnlockType;

namespace {

using screens_test::ObjectOf;
using screens_test::Shown;
using screens_test::TextOf;

// Puts the win screen, the reward card and the pause dialog over the running play screen without
// playing a level to its end. ShowWin sets the state that a win would leave and then opens the
// dialog, while OpenPause goes through the pause button. PlayScreenOnTop and MenuOnTop tell
// afterwards where a button has led, by looking at the menu's top group.
class ResultScreens : public screens_test::GameStarted {
protected:
    ResultScreens() : GameStarted("tubesort-results") {}

    // The module is dereferenced unchecked, which holds because the fixture has started the game
    // before a test body runs.
    game::LevelModule& Levels() { return *game::Client::FindModule<game::LevelModule>(); }
    game::GameModule& Game() { return *game::Client::FindModule<game::GameModule>(); }
    game::ShopModule& Shop() { return *game::Client::FindModule<game::ShopModule>(); }
    GameManager& Gm() { return *GameManager::Ins(); }

    template <class C>
    bool Tap(const Ref<C>& control) {
        // True when the driver could tap the control, even if the game then refuses. One frame
        // follows, so a dialog's reaction can be checked at once; tests that expect a screen
        // change add another.
        const bool ok = driver_->Tap(ObjectOf(control));
        driver_->Step(1);
        return ok;
    }
    std::string LastTip() const {
        const auto& tips = GameManager::Ins()->GetServices().tips;
        return tips.empty() ? "" : tips.back();
    }
    std::string SpriteOf(const Ref<engine::Image>& image) {
        // A missing image and an image without a known sprite give the same marker text, so a
        // comparison fails with a readable message instead of crashing.
        if (!image) return "<none>";
        const engine::Sprite* s =
            driver_->GetEngine().GetGraphics().GetSprites().Get(image->GetSprite());
        return s ? s->name : "<none>";
    }
    // The win screen over a level whose clock stands at `secondsLeft`, with a gift
    // bar at `bar` and this win's increment `add`.
    GameWinDialog& ShowWin(float secondsLeft = 90, int bar = 0, int add = 0) {
        Levels().IsLevelStart = false;  // the stars follow the time left: hold it
        // Clock, bar and increment are set before Show, because the dialog takes its stars and its
        // fill from them as it opens. The returned reference is good only until the dialog closes.
        Levels().LeftOverTime = secondsLeft;
        Game().SetProGressBarNum(bar);
        Game().SetAddProgressNum(add);
        GameWinDialog::Show();
        driver_->Step(1);
        EXPECT_TRUE(GameWinDialog::Ins());
        return *GameWinDialog::Ins();
    }
    GamePauseDialog& OpenPause() {
        // Needs the play screen uncovered, since the pause button sits on it. A test closes a win
        // screen before it calls this.
        EXPECT_TRUE(Tap(GameBoard::Ins()->gamePauseBtn));
        driver_->Step(1);
        EXPECT_TRUE(GamePauseDialog::Ins());
        return *GamePauseDialog::Ins();
    }
    // Every style of the kinds given unlocked.
    void UnlockAll(std::initializer_list<UnlockType> kinds) {
        // Style ids run from 1 up to and including Count.
        for (UnlockType kind : kinds)
            for (int id = 1; id <= Shop().Count(kind); ++id) Shop().MarkUnlocked(kind, id);
    }
    // Whether the top group of the menu's stack holds the play screen.
    bool PlayScreenOnTop() {
        // A group on top isn't enough: it must contain the play screen's own object. With no group
        // or no play screen the answer is false and nothing is dereferenced.
        auto top = yondo::ui::ModMenu::Ins()->TopGroup();
        return top && GameBoard::Ins() && top->Contains(GameBoard::Ins()->GetGameObject());
    }
    // Whether home led back to the main menu, the play screen closed.
    bool MenuOnTop() {
        auto top = yondo::ui::ModMenu::Ins()->TopGroup();
        // Both halves matter: the main menu's group on top, and the play screen really closed and
        // not just covered.
        return top && top == game::MainBoard::MainBoardUIGroup && !GameBoard::Ins();
    }
};

// [SECTION] Win screen

TEST_F(ResultScreens, AWonLevelOpensTheWinScreenWhoseNextButtonMovesOn) {
    GameWinDialog& win = ShowWin();
    EXPECT_TRUE(Shown(win.btnNext));
    EXPECT_FALSE(Shown(win.btnMore)) << "more games only where the build offers it";
    ASSERT_TRUE(Tap(win.btnNext));
    driver_->Step(1);
    EXPECT_FALSE(GameWinDialog::Ins());
    EXPECT_EQ(Levels().NowLevel(), 2);
    EXPECT_EQ(TextOf(GameBoard::Ins()->TxtTitle), "Level 2");
    EXPECT_TRUE(PlayScreenOnTop());
}

TEST_F(ResultScreens, StarsAppearHalfASecondApart) {
    // Time left at the win -> stars; each star shows 0.5 s after the one before.
    const struct {
        // Each value below the full 90 is one second under a threshold, the point at which the
        // next star is already lost.
        float secondsLeft;
        int stars;
    } cases[] = {{90, 3},
                 {game::LevelModule::STARS_3_TIME - 1, 2},
                 {game::LevelModule::STARS_2_TIME - 1, 1},
                 {game::LevelModule::STARS_1_TIME - 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        // The dialog opens with no star shown, whatever the level earned. The stars then come in
        // one by one.
        GameWinDialog& win = ShowWin(c.secondsLeft);
        EXPECT_EQ(win.StarsShown(), 0);
        for (int star = 1; star <= 3; ++star) {
            // Star n is due at n × 0.5 seconds, so each round looks just before and right at that
            // moment. With two stars earned the counts run 0 and 1, then 1 and 2, then 2 and 2.
            driver_->StepSeconds(0.4);
            EXPECT_EQ(win.StarsShown(), std::min(star - 1, c.stars));
            driver_->StepSeconds(0.1);
            EXPECT_EQ(win.StarsShown(), std::min(star, c.stars));
        }
        // A further second shows that no star beyond the earned ones turns up late.
        driver_->StepSeconds(1);
        EXPECT_EQ(win.StarsShown(), c.stars);
        // Closes the dialog so that the next case opens a new one, with its stars back at zero.
        yondo::ui::ModMenu::Ins()->Back(true);
        driver_->Step(1);
    }
}

TEST_F(ResultScreens, GiftBarFillsByTheIncrementAndStopsAtAFullBox) {
    const struct {
        // The rows cover a start from empty, a small step, an overshoot (95 + 15 is 110, kept at
        // 100) and a bar that was full already.
        int bar, add;
        const char* endText;
        bool full;
    } cases[] = {{0, 15, "15%", false},
                 {40, 2, "42%", false},
                 {95, 15, "100%", true},
                 {100, 20, "100%", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bar) + "+" + std::to_string(c.add));
        GameWinDialog& win = ShowWin(90, c.bar, c.add);
        // The bar starts where it stood and counts up over a second.
        EXPECT_EQ(TextOf(win.progressBar), std::to_string(std::min(c.bar, 100)) + "%");
        // The stored value takes the increment as soon as the dialog opens. Only the label and the
        // picture count up, so leaving early can't lose progress.
        EXPECT_EQ(Game().ProGressBarNum(), std::min(c.bar + c.add, 100));
        EXPECT_EQ(win.IsFull, c.full);
        EXPECT_EQ(Shown(win.tips), c.full);
        driver_->StepSeconds(0.5);
        // A bar that stands at 100 from the start has no fill to wait for, so this check doesn't
        // apply to it.
        if (c.bar < 100) {
            EXPECT_FALSE(win.ImgBox->IsInteractable()) << "the box waits for the fill";
        }
        // Together with the half second before, 1.1 seconds have passed, just over the length of
        // the fill.
        driver_->StepSeconds(0.6);
        EXPECT_EQ(TextOf(win.progressBar), c.endText);
        // std::stoi stops at the percent sign: "42%" gives 42, and the box must be filled to 0.42.
        EXPECT_FLOAT_EQ(win.box->GetFillAmount(), std::stoi(c.endText) / 100.0f);
        EXPECT_EQ(win.ImgBox->IsInteractable(), c.full);
        yondo::ui::ModMenu::Ins()->Back(true);
        driver_->Step(1);
    }
}

TEST_F(ResultScreens, CoinAdvertShowsItsCoolDownAndRefusesMeanwhile) {
    GameWinDialog& win = ShowWin();
    const struct {
        // The half seconds keep the frame's small deduction from crossing a whole second: 65.5
        // becomes about 65.48 and still reads 01:05. Hours appear only when there are some, and a
        // finished cool-down leaves the label blank.
        float seconds;
        const char* text;
    } cases[] = {{0, ""}, {65.5f, "01:05"}, {120.5f, "02:00"}, {3725.5f, "01:02:05"}};
    for (const auto& c : cases) {
        Game().AdsColdTime = c.seconds;  // the frame below takes a sixtieth off
        driver_->Step(1);
        EXPECT_EQ(TextOf(win.coldTime), c.text) << c.seconds;
    }
    // With time left on the cool-down the tap still lands, but it must end in the tip and leave
    // the coins as they were.
    Game().AdsColdTime = 100;
    const int coins = Game().PlayerGold();
    ASSERT_TRUE(Tap(win.btnADS));
    EXPECT_EQ(LastTip(), "UI_MAINBOARD_BTNADDDIAMOND");
    EXPECT_EQ(Game().PlayerGold(), coins);
}

TEST_F(ResultScreens, ReplayLeavesTheWinScreenForThePlayScreenAndHomeForTheMenu) {
    // Replay goes first because home closes the play screen, and the next ShowWin would have
    // nothing to open over.
    for (bool home : {false, true}) {
        SCOPED_TRACE(home ? "home" : "replay");
        GameWinDialog& win = ShowWin();
        ASSERT_TRUE(Tap(home ? win.btnHome : win.btnRestart));
        driver_->Step(1);
        EXPECT_FALSE(GameWinDialog::Ins());
        // Neither button moves on: only the next button takes the player to level 2.
        EXPECT_EQ(Levels().NowLevel(), 1);
        if (home) {
            EXPECT_TRUE(MenuOnTop());
        } else {
            EXPECT_TRUE(PlayScreenOnTop());
            // The board must be dealt again, since replay puts the player straight back into the
            // level.
            EXPECT_FALSE(Gm().bottlesList.empty());
        }
    }
}

TEST_F(ResultScreens, StyleTrialOffersOnlyWhatIsStillLocked) {
    // A fresh player: every kind has locked styles; each offer is one of them.
    for (int show = 0; show < 6; ++show) {
        // The offer is drawn at random, so several dialogs are opened to meet more than one kind
        // and style.
        GameWinDialog& win = ShowWin();
        // The seed is used as an array index two lines on, so a negative one has to stop the test
        // here.
        ASSERT_GE(win.trial.seed, 0);
        // The order is that of the seed: 0 wallpaper, 1 burst, 2 ball. It differs from the numeric
        // order of UnlockType, so the two must not be swapped.
        const UnlockType kinds[3] = {UnlockType::WallPaper, UnlockType::Burst, UnlockType::Ball};
        EXPECT_TRUE(Shop().IsLocked(kinds[win.trial.seed], win.trial.trySkinRandomNum));
        EXPECT_TRUE(Shown(win.trySkinIMG));
        EXPECT_FALSE(Shown(win.allWallpaperUnlock));
        yondo::ui::ModMenu::Ins()->Back(true);
        driver_->Step(1);
    }
    // Only balls left to try: every offer is a ball style, with its caption and picture.
    UnlockAll({UnlockType::WallPaper, UnlockType::Burst});
    for (int show = 0; show < 4; ++show) {
        GameWinDialog& win = ShowWin();
        // With two kinds used up, a draw must not land on an exhausted one. Four dialogs give a
        // wrong draw several chances to show.
        EXPECT_EQ(win.trial.seed, 2);
        EXPECT_EQ(TextOf(win.InfoText), "Try these balls");
        // The picture name carries the drawn style id, so style 3 must show "Style3_Try_Ball".
        EXPECT_EQ(SpriteOf(win.trySkinIMG),
                  "Style" + std::to_string(win.trial.trySkinRandomNum) + "_Try_Ball");
        yondo::ui::ModMenu::Ins()->Back(true);
        driver_->Step(1);
    }
    // Nothing left: the notice instead of the picture, on both dialogs.
    UnlockAll({UnlockType::Ball});
    GameWinDialog& win = ShowWin();
    EXPECT_FALSE(Shown(win.trySkinIMG));
    EXPECT_TRUE(Shown(win.allWallpaperUnlock));
    // The win screen has to go first, because the pause button lies on the play screen below it.
    yondo::ui::ModMenu::Ins()->Back(true);
    driver_->Step(1);
    GamePauseDialog& pause = OpenPause();
    EXPECT_FALSE(Shown(pause.trySkinIMG));
    EXPECT_TRUE(Shown(pause.allWallpaperUnlock));
}

TEST_F(ResultScreens, APaidTrialChangesTheBoardStylesNotTheSelection) {
    GameWinDialog& win = ShowWin();
    // The dialog drew its offer before these styles were unlocked, so a fresh Draw is needed.
    // Burst is then the only kind left, which fixes the seed at 1.
    UnlockAll({UnlockType::WallPaper, UnlockType::Ball});
    win.trial.Draw();
    ASSERT_EQ(win.trial.seed, 1);
    const int id = win.trial.trySkinRandomNum;
    EXPECT_TRUE(win.trial.Apply());
    // The trial changes the style in use on the board, while the shop's selection stays at 1. The
    // player therefore hasn't been given the style for good.
    EXPECT_EQ(Gm().currentBuretID, id);
    EXPECT_EQ(Shop().CurrentId(UnlockType::Burst), 1);
    // Without a play screen a tube or ball trial changes nothing.
    game::dialogs::StyleTrialOffer ball;
    // Filled in by hand, since Apply reads only the seed and the id and needs no dialog around it.
    ball.seed = 2;
    ball.trySkinRandomNum = 3;
    // Going back to no group closes the play screen too, as the assertion below confirms. The game
    // manager outlives it and can still be asked for its ball style.
    yondo::ui::ModMenu::Ins()->BackTo(nullptr, true);
    driver_->Step(1);
    ASSERT_FALSE(GameBoard::Ins());
    const int before = Gm().currentBallID;
    // Apply reports failure when it changed nothing, so a caller can tell that the trial didn't
    // take place.
    EXPECT_FALSE(ball.Apply());
    EXPECT_EQ(Gm().currentBallID, before);
}

// [SECTION] Reward card

TEST_F(ResultScreens, RewardCardShowsTheItemTurnsFaceUpAndConfirmEmptiesTheBar) {
    // One row for each kind of reward. Coins have no picture to compare and use a null pointer,
    // which sends them to the text check instead.
    const struct {
        game::UnLokcItem item;
        const char* picture;  // the first picture of the item's group
    } cases[] = {{{UnlockType::Coin, 45}, nullptr},
                 {{UnlockType::Ball, 3}, "Style3_Ball1"},
                 {{UnlockType::Burst, 2}, "Style2_buret"},
                 {{UnlockType::WallPaper, 4}, "Style4_WallPaper_shop"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item.type));
        // The bar gets a value other than zero, so that the confirm button emptying it can be
        // seen.
        Game().SetProGressBarNum(70);
        // The callback refers to this local by reference. That holds because the card is closed
        // again within the same round.
        int called = 0;
        GameRewardDialog::Show(c.item, [&called] { ++called; });
        driver_->Step(1);
        ASSERT_TRUE(GameRewardDialog::Ins());
        GameRewardDialog& card = *GameRewardDialog::Ins();
        // The index must equal the number behind UnlockType: 0 ball, 1 burst, 2 wallpaper, 3 coin.
        // The loop below relies on it to expect exactly one visible group.
        const Ref<GameObject> groups[4] = {card.ballItem, card.burstItem, card.wallPaperItem,
                                           card.coinItem};
        for (int kind = 0; kind < 4; ++kind) {
            EXPECT_EQ(Shown(groups[kind]), kind == static_cast<int>(c.item.type)) << kind;
        }
        // The card has two backgrounds: coins and balls share the first, bursts and wallpapers the
        // second.
        const bool firstFrame = c.item.type == UnlockType::Coin || c.item.type == UnlockType::Ball;
        EXPECT_EQ(Shown(card.itemBG1), firstFrame);
        EXPECT_EQ(Shown(card.itemBG2), !firstFrame);
        if (c.picture) {
            const Ref<GameObject>& group = groups[static_cast<int>(c.item.type)];
            EXPECT_EQ(SpriteOf(group->GetChild(0)->GetComponent<engine::Image>()), c.picture);
        } else {
            EXPECT_EQ(TextOf(card.coinText), "45");
        }
        // The card shows its back until the scale-in is over, then turns.
        EXPECT_EQ(card.card->state, game::CardState::Back);
        // Long enough for the scale-in and the turn after it, so the card is at rest when its
        // state is read.
        driver_->StepSeconds(1.2);
        EXPECT_EQ(card.card->state, game::CardState::Front);
        EXPECT_FALSE(card.card->IsBusy());
        // Turned gives the angle of a side: 0 faces the player and 90 stands edge-on, out of
        // sight. The two sides always end up opposite.
        EXPECT_FLOAT_EQ(game::CardTurnOver::Turned(card.card->front), 0);
        EXPECT_FLOAT_EQ(game::CardTurnOver::Turned(card.card->back), 90);

        ASSERT_TRUE(Tap(card.confirmBtn));
        driver_->Step(1);
        // Counts the calls, so a confirm that fired twice would be caught as well as one that
        // never did.
        EXPECT_EQ(called, 1);
        EXPECT_EQ(Game().ProGressBarNum(), 0) << "also when the card did not come from the bar";
        EXPECT_FALSE(GameRewardDialog::Ins());
        EXPECT_TRUE(PlayScreenOnTop());
    }
}

TEST_F(ResultScreens, CardIgnoresATurnWhileTurning) {
    // The callback is left empty, as this test never confirms the card. The wait brings it to rest
    // face up, the state from which a turn back can start.
    GameRewardDialog::Show({UnlockType::Coin, 10}, {});
    driver_->StepSeconds(1.2);
    game::CardTurnOver& card = *GameRewardDialog::Ins()->card;
    ASSERT_EQ(card.state, game::CardState::Front);
    card.StartBack();
    EXPECT_TRUE(card.IsBusy());
    card.StartFront();  // ignored: the turn to the back goes on
    // Time for a single turn. Had the second request been queued or taken over, the card would be
    // heading for its front again.
    driver_->StepSeconds(0.6);
    EXPECT_EQ(card.state, game::CardState::Back);
    EXPECT_FLOAT_EQ(game::CardTurnOver::Turned(card.front), 90);
    EXPECT_FLOAT_EQ(game::CardTurnOver::Turned(card.back), 0);
}

// [SECTION] Pause

TEST_F(ResultScreens, PauseHoldsTheClockAndContinueLetsItRun) {
    for (bool byKey : {false, true}) {
        // Both ways out of the pause must resume the level alike, so the dialog is opened once for
        // each.
        SCOPED_TRACE(byKey ? "back key" : "continue");
        GamePauseDialog& pause = OpenPause();
        EXPECT_EQ(TextOf(pause.LevelText), "Level 1");
        EXPECT_FALSE(Levels().IsLevelStart);
        // The time left is kept as a number: three seconds of frames under the dialog mustn't
        // change it, and one second after closing must.
        const float left = Levels().LeftOverTime;
        driver_->StepSeconds(3);
        EXPECT_FLOAT_EQ(Levels().LeftOverTime, left);
        if (byKey) {
            driver_->PressBack();
            driver_->Step(2);
        } else {
            ASSERT_TRUE(Tap(pause.btnContinue));
            driver_->Step(1);
        }
        EXPECT_FALSE(GamePauseDialog::Ins());
        EXPECT_TRUE(PlayScreenOnTop());
        EXPECT_TRUE(Levels().IsLevelStart);
        driver_->StepSeconds(1);
        EXPECT_LT(Levels().LeftOverTime, left);
    }
}

TEST_F(ResultScreens, PauseReplayStartsTheLevelAgainAndHomeLeavesIt) {
    Levels().SetUnlockedLevel(12);
    Levels().SetNowLevel(12);
    GameBoard::Ins()->PlayLevel();
    // Lets the clock run down a little. Without it the comparison after the restart would have no
    // difference to find.
    driver_->StepSeconds(5);
    // Despite its name this holds the seconds still left on the clock, so a restart must give a
    // larger number.
    const float playedFor = Levels().LeftOverTime;
    GamePauseDialog& pause = OpenPause();
    ASSERT_TRUE(Tap(pause.btnRestart));
    driver_->Step(1);
    EXPECT_FALSE(GamePauseDialog::Ins());
    EXPECT_EQ(Levels().NowLevel(), 12);
    EXPECT_GT(Levels().LeftOverTime, playedFor) << "a restart winds the clock back up";
    EXPECT_TRUE(Levels().IsLevelStart);

    // The dialog is opened a second time because the restart closed the first one, and its
    // reference with it.
    ASSERT_TRUE(Tap(OpenPause().btnHome));
    driver_->Step(1);
    EXPECT_FALSE(GamePauseDialog::Ins());
    EXPECT_TRUE(MenuOnTop());
}

TEST_F(ResultScreens, PauseSwitchesSetMusicAndVibration) {
    GamePauseDialog& pause = OpenPause();
    auto audio = yondo::ui::AudioManager::Ins();
    ASSERT_TRUE(audio && audio->MusicPlayer && audio->SfxPlayer);
    EXPECT_TRUE(pause.togMusic->IsOn());
    EXPECT_TRUE(pause.togSound->IsOn());
    // Both switches start on, so the first round of taps turns them off and the second turns them
    // on again.
    for (bool on : {false, true}) {
        ASSERT_TRUE(Tap(pause.togMusic));
        ASSERT_TRUE(Tap(pause.togSound));
        // Volume, vibration and the pairs of icons are checked together, so a switch can't change
        // its picture without changing the setting.
        EXPECT_FLOAT_EQ(audio->MusicPlayer->GetVol(), on ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(audio->SfxPlayer->GetVol(), on ? 1.0f : 0.0f);
        EXPECT_EQ(GameManager::IsVibrate(), on);
        EXPECT_EQ(Shown(pause.goMusicOn), on);
        EXPECT_EQ(Shown(pause.goMusicOff), !on);
        EXPECT_EQ(Shown(pause.goSoundOn), on);
        EXPECT_EQ(Shown(pause.goSoundOff), !on);
    }
    // The next pause reads the switches back from where they were left.
    ASSERT_TRUE(Tap(pause.togMusic));
    // Music is left off and the dialog closed. The one opened next is built anew and has to take
    // its switch from the stored setting.
    ASSERT_TRUE(Tap(pause.btnContinue));
    EXPECT_FALSE(OpenPause().togMusic->IsOn());
}

// [SECTION] Adverts

// The desktop device's videos: ready, half a second long, watched to the end
// unless a test closes them first.
class ResultVideos : public ResultScreens {
protected:
    // The device options are shared by the whole process, so they are saved first and changed
    // before the base SetUp starts the game. Changed afterwards, they could come too late for the
    // device.
    void SetUp() override {
        saved_ = game::DesktopDevice::DefaultOptions();
        game::DesktopDevice::Options& device = game::DesktopDevice::DefaultOptions();
        // The two flags come from the fixture's members. Derived fixtures set them in their
        // constructors, which run before SetUp.
        device.videoReady = videoReady_;
        device.videoSeconds = 0.5f;
        device.autoWatchAdverts = watch_;
        ResultScreens::SetUp();
    }
    void TearDown() override {
        // The game is taken down while its options still stand. Then the saved ones go back, so
        // that later tests in the same process don't inherit these videos.
        ResultScreens::TearDown();
        game::DesktopDevice::DefaultOptions() = saved_;
    }
    // Frames until `done`, giving the device's thread real time to answer.
    bool WaitFor(const std::function<bool()>& done) {
        // Game time and real time both pass: each round steps one frame and sleeps a millisecond,
        // as the video's answer comes from another thread. After 2000 rounds it gives up, with one
        // last look so that the final frame counts too.
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            driver_->Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // A video is on the screen: it holds the keys.
    bool VideoUp() { return driver_->GetEngine().GetInput().IsKeyGrabbed(); }
    // Long enough for a video to end and its answer to arrive.
    void LetTheVideoEnd() {
        // Sixty frames are about a second of game time, twice the length of a video, and the
        // sleeps add at least 120 milliseconds of real time. It waits for no condition, so it
        // suits checks that nothing happens.
        for (int i = 0; i < 60; ++i) {
            driver_->Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Defaults for the plain fixture: a video is ready and is watched to its end. Derived fixtures
    // change one of them.
    bool videoReady_ = true;
    bool watch_ = true;
    game::DesktopDevice::Options saved_;
};

// Videos start but don't run on by themselves to a reward, so the test has to close them with the
// back key.
class ResultVideosClosedEarly : public ResultVideos {
protected:
    ResultVideosClosedEarly() { watch_ = false; }
};

// The device has no video to offer, which leads to the refusals and not to a player.
class ResultVideosNoneReady : public ResultVideos {
protected:
    ResultVideosNoneReady() { videoReady_ = false; }
};

TEST_F(ResultVideos, AFullBarsGiftPaysCoinsOnACardAndItsConfirmMovesOn) {
    // 95 + 15 is kept at 100, so the box becomes a gift once the fill has run.
    GameWinDialog& win = ShowWin(90, 95, 15);
    driver_->StepSeconds(1.1);
    ASSERT_TRUE(win.ImgBox->IsInteractable());
    const int coins = Game().PlayerGold();
    ASSERT_TRUE(Tap(win.ImgBox));
    // The card opens only after the video has ended and its answer has come back through the
    // device's thread, hence the wait.
    ASSERT_TRUE(WaitFor([] { return static_cast<bool>(GameRewardDialog::Ins()); }));
    GameRewardDialog& card = *GameRewardDialog::Ins();
    EXPECT_EQ(card.curUnLokcItem.type, UnlockType::Coin);
    // The amount is drawn within limits, so it is read from the card and then compared with the
    // purse and the label.
    const int paid = card.curUnLokcItem.number;
    EXPECT_GE(paid, GameWinDialog::GIFT_MIN_COIN);
    EXPECT_LE(paid, GameWinDialog::GIFT_MAX_COIN);
    // The coins are already in the purse when the card appears. The confirm button pays nothing
    // more.
    EXPECT_EQ(Game().PlayerGold(), coins + paid);
    EXPECT_EQ(TextOf(card.coinText), std::to_string(paid));
    // The bar is empty again under the card.
    EXPECT_EQ(Game().ProGressBarNum(), 0);
    // The win screen is still open beneath the card, so its reference stays good until the confirm
    // below.
    EXPECT_EQ(TextOf(win.progressBar), "0%");
    EXPECT_FALSE(win.IsFull);
    EXPECT_FALSE(Shown(win.tips));

    driver_->StepSeconds(1.2);
    ASSERT_TRUE(Tap(card.confirmBtn));
    driver_->Step(1);
    EXPECT_FALSE(GameRewardDialog::Ins());
    // Confirm closes card and win screen together and goes to the next level, as the next button
    // would have done.
    EXPECT_FALSE(GameWinDialog::Ins());
    EXPECT_EQ(Levels().NowLevel(), 2);
    EXPECT_TRUE(PlayScreenOnTop());
}

TEST_F(ResultVideosClosedEarly, AGiftVideoClosedEarlyPaysNothingYetEmptiesTheBar) {
    GameWinDialog& win = ShowWin(90, 100, 10);
    driver_->StepSeconds(1.1);
    const int coins = Game().PlayerGold();
    ASSERT_TRUE(Tap(win.ImgBox));
    // The back key must wait for the video: pressed too early, it would go to the win screen.
    ASSERT_TRUE(WaitFor([this] { return VideoUp(); }));
    driver_->PressBack();  // the video's close button, before its end
    // The emptied bar is the sign that the device's answer has arrived, so the checks below don't
    // run before it.
    ASSERT_TRUE(WaitFor(
        [] { return game::Client::FindModule<game::GameModule>()->ProGressBarNum() == 0; }));
    EXPECT_EQ(Game().PlayerGold(), coins);
    EXPECT_FALSE(GameRewardDialog::Ins());
    EXPECT_EQ(TextOf(win.progressBar), "0%");
    EXPECT_FALSE(win.ImgBox->IsInteractable());
    EXPECT_TRUE(GameWinDialog::Ins()) << "the win screen stays";
}

// The music is silent while a video plays and back once it ends, watched or closed
// early, even when the dialog that asked for it has closed meanwhile.
float MusicVolume() {
    // This is what the audio source is playing at, while GetVol gives the player's setting. The
    // difference between the two is what the music tests look at.
    return yondo::ui::AudioManager::Ins()->MusicPlayer->Source()->GetVolume();
}

TEST_F(ResultVideosClosedEarly, TheMusicComesBackAfterAGiftVideoClosedEarly) {
    const float choice = yondo::ui::AudioManager::Ins()->MusicPlayer->GetVol();
    // With the setting at zero, silence during a video would prove nothing.
    ASSERT_GT(choice, 0);
    GameWinDialog& win = ShowWin(90, 100, 10);
    driver_->StepSeconds(1.1);
    ASSERT_TRUE(Tap(win.ImgBox));
    ASSERT_TRUE(WaitFor([this] { return VideoUp(); }));
    ASSERT_TRUE(WaitFor([] { return MusicVolume() == 0; }));
    driver_->PressBack();
    // An exact comparison is right here, since the same stored setting must be put back, not a
    // value worked out anew.
    ASSERT_TRUE(WaitFor([choice] { return MusicVolume() == choice; }));
    // Waits on for a late answer from the device, which mustn't silence the music again.
    LetTheVideoEnd();
    EXPECT_EQ(MusicVolume(), choice);
}

TEST_F(ResultVideos, TheMusicComesBackAfterAVideoWhoseDialogClosed) {
    const float choice = yondo::ui::AudioManager::Ins()->MusicPlayer->GetVol();
    ASSERT_GT(choice, 0);
    ASSERT_TRUE(Tap(OpenPause().btnADS));
    // The dialog goes right after asking for the video, so bringing the music back can't depend on
    // it still being there.
    yondo::ui::ModMenu::Ins()->Back(true);
    driver_->Step(1);
    ASSERT_TRUE(WaitFor([] { return MusicVolume() == 0; }));
    // The video is watched to its end in this fixture, so its key grab goes away without a press.
    ASSERT_TRUE(WaitFor([this] { return !VideoUp(); }));
    ASSERT_TRUE(WaitFor([choice] { return MusicVolume() == choice; }));
}

TEST_F(ResultVideosNoneReady, WithoutAVideoTheGiftBoxWaitsAndTheCoinAdvertSaysSo) {
    GameWinDialog& win = ShowWin(90, 100, 10);
    driver_->StepSeconds(1.1);
    // Counted after the fill and before the tap, so a tip caused by the box would show as a
    // difference.
    const size_t tips = Gm().GetServices().tips.size();
    ASSERT_TRUE(Tap(win.ImgBox));
    LetTheVideoEnd();
    EXPECT_EQ(Game().ProGressBarNum(), 100) << "the bar keeps its gift";
    EXPECT_EQ(Gm().GetServices().tips.size(), tips) << "no word from the box";
    ASSERT_TRUE(Tap(win.btnADS));
    // The same text as during the cool-down: from the player's side both cases read as an advert
    // that isn't available now.
    EXPECT_EQ(LastTip(), "UI_MAINBOARD_BTNADDDIAMOND");
}

TEST_F(ResultVideos, CoinAdvertPaysAHundredAndStartsTheCoolDown) {
    // The same advert on both dialogs.
    for (bool onPause : {false, true}) {
        SCOPED_TRACE(onPause ? "pause" : "win");
        // The round before has started the cool-down, which would make the second dialog refuse.
        Game().AdsColdTime = 0;
        const int coins = Game().PlayerGold();
        // Opening the dialog is part of this expression, so just one of the two is on the screen
        // in each round.
        const Ref<engine::Button> button = onPause ? OpenPause().btnADS : ShowWin().btnADS;
        ASSERT_TRUE(Tap(button));
        ASSERT_TRUE(WaitFor([&] { return Game().PlayerGold() == coins + 100; }));
        // The cool-down has just begun at about two minutes and loses a few frames at most before
        // this line.
        EXPECT_GT(Game().AdsColdTime, 119);
        EXPECT_EQ(LastTip(), "AddDiamondDialog_OnUiShow {0}=100");
        driver_->Step(1);
        const Ref<engine::Text> cold =
            onPause ? GamePauseDialog::Ins()->ColdTime : GameWinDialog::Ins()->coldTime;
        // The seconds depend on how many frames have gone by, so only the minutes are compared, as
        // in 01:59.
        EXPECT_EQ(TextOf(cold).substr(0, 3), "01:") << TextOf(cold);
        // Meanwhile the button refuses.
        ASSERT_TRUE(Tap(button));
        EXPECT_EQ(LastTip(), "UI_MAINBOARD_BTNADDDIAMOND");
        EXPECT_EQ(Game().PlayerGold(), coins + 100);
        yondo::ui::ModMenu::Ins()->Back(true);
        driver_->Step(1);
    }
}

TEST_F(ResultVideos, AVideoThatEndsAfterItsDialogClosedPaysNothing) {
    const int coins = Game().PlayerGold();
    ASSERT_TRUE(Tap(OpenPause().btnADS));
    yondo::ui::ModMenu::Ins()->Back(true);  // the dialog goes while the video plays
    driver_->Step(1);
    ASSERT_FALSE(GamePauseDialog::Ins());
    // The video comes up although the dialog that asked for it has closed, so its answer will find
    // nobody to pay.
    ASSERT_TRUE(WaitFor([this] { return VideoUp(); }));
    ASSERT_TRUE(WaitFor([this] { return !VideoUp(); })) << "watched to the end";
    // A late payout would need a few more frames to arrive. Without this wait the checks below
    // could pass too soon.
    LetTheVideoEnd();
    EXPECT_EQ(Game().PlayerGold(), coins);
    // The cool-down doesn't start either: the player got nothing and may ask again at once.
    EXPECT_EQ(Game().AdsColdTime, 0);
}

TEST_F(ResultVideos, APaidTrialOnThePauseDialogClosesItAndOnTheWinScreenStays) {
    const struct {
        int seed;  // 0 wallpaper, 2 ball style
        int id;
    } offers[] = {{2, 4}, {0, 3}};
    for (const auto& offer : offers) {
        for (bool onPause : {true, false}) {
            SCOPED_TRACE(std::string(onPause ? "pause" : "win") + " seed " +
                         std::to_string(offer.seed));
            // This line opens the dialog, and the next one then takes its try button through
            // Ins(), so their order matters.
            game::dialogs::StyleTrialOffer& trial = onPause ? OpenPause().trial : ShowWin().trial;
            const Ref<engine::Button> button =
                onPause ? GamePauseDialog::Ins()->btnTry : GameWinDialog::Ins()->btnTry;
            // Replaces the random draw with a known offer, and the try button then applies exactly
            // that one.
            trial.seed = offer.seed;
            trial.trySkinRandomNum = offer.id;
            // Refers to the manager's own field. It is put back to 1, so that a change to 4 or 3
            // can be seen and the round before leaves no trace.
            int& styleId = offer.seed == 0 ? Gm().currentWallpaperID : Gm().currentBallID;
            styleId = 1;
            ASSERT_TRUE(Tap(button));
            // A wallpaper follows a tenth of a second after the payout.
            ASSERT_TRUE(WaitFor([&] { return LastTip() == "GamePauseDialog_GetSuccess"; }));
            EXPECT_EQ(styleId, offer.id);
            EXPECT_EQ(Shop().CurrentId(offer.seed == 0 ? UnlockType::WallPaper : UnlockType::Ball),
                      1)
                << "the player's own choice stays";
            if (offer.seed == 0) {
                // Goes from the texture on the wallpaper to its name, which shows that the picture
                // was really swapped and not just the id.
                const engine::Sprite* shown = driver_->GetEngine().GetGraphics().GetSprites().Get(
                    game::WallPaper::Ins()->rawWallPaper->GetTexture());
                ASSERT_TRUE(shown);
                EXPECT_EQ(shown->name, game::WallPaper::TexturePath(offer.id));
            }
            driver_->Step(1);
            EXPECT_EQ(static_cast<bool>(GamePauseDialog::Ins()), false);
            EXPECT_EQ(static_cast<bool>(GameWinDialog::Ins()), !onPause) << "the win screen stays";
            if (!onPause) {
                // The win screen stays open after a trial, so it is closed by hand before the next
                // round opens a dialog.
                yondo::ui::ModMenu::Ins()->Back(true);
                driver_->Step(1);
            }
            // Each round waits for the same success tip. One left over from the round before would
            // end that wait at once, before the new trial was paid.
            Gm().GetServices().tips.clear();
        }
    }
}

}  // namespace
