// The play screen and the level list as a player meets them: the real game
// started headless on the shipped resources, driven through taps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameStarted.h"
#include "app/Scenes.h"
#include "client/Client.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "engine/driver/Driver.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/localization/LanguageEnum.h"
#include "framework/resources/JsonTemplateLoader.h"
#include "puzzle/CommandManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"
#include "screens/GameBoard.h"
#include "screens/GameWinDialog.h"
#include "screens/LevelBoard.h"

using engine::GameObject;
using engine::Ref;
using game::GameBoard;
using game::GameManager;
using game::LevelBoard;

namespace {

using screens_test::ObjectOf;
using screens_test::Shown;
using screens_test::TextOf;

// The game from start-up to the play screen on level 1 of a fresh install.
class PlayScreen : public screens_test::GameStarted {
protected:
    PlayScreen() : GameStarted("tubesort-play") {}

    // These shorthands look the singleton or module up afresh on each call and dereference it
    // unchecked, so a test uses Board() only while a play screen is open.
    GameBoard& Board() { return *GameBoard::Ins(); }
    GameManager& Gm() { return *GameManager::Ins(); }
    game::LevelModule& Levels() { return *game::Client::Ins()->GetModule<game::LevelModule>(); }
    game::GameModule& Game() { return *game::Client::Ins()->GetModule<game::GameModule>(); }

    // Plays `level` as if it had just been reached.
    void PlayLevel(int level) {
        // Reached and current level are set to the same number here. A test that wants the current
        // level below the reached one calls SetNowLevel afterwards and starts the board again
        // itself, as the level list test does with 40 and 37.
        Levels().SetUnlockedLevel(level);
        Levels().SetNowLevel(level);
        Board().PlayLevel();
        driver_->Step(2);
    }
    template <class C>
    bool Tap(const Ref<C>& control) {
        // The result is whether the driver could tap the object, not whether the game granted what
        // was asked. The extra frame lets the handler's effects and redraws show before the caller
        // looks.
        const bool ok = driver_->Tap(ObjectOf(control));
        driver_->Step(1);
        return ok;
    }
    // One legal move by the player's two taps, let to land.
    void MoveOnce() {
        // The first tap selects a bottle, and GetCanMoveBottle is asked only after it, as its
        // answer depends on that selection. The loop returns straight after a move, so it never
        // walks on over a board that has changed. A failed assertion in here leaves this helper,
        // not the test that called it.
        for (const Ref<game::Bottle>& from : Gm().bottlesList) {
            if (!from || from->thisBallsStack.empty()) continue;
            ASSERT_TRUE(driver_->Tap(ObjectOf(from)));
            if (Ref<game::Bottle> to = Gm().GetCanMoveBottle()) {
                ASSERT_TRUE(driver_->Tap(ObjectOf(to)));
                driver_->StepSeconds(1.0);
                return;
            }
            ASSERT_TRUE(driver_->Tap(ObjectOf(from)));  // put it back, try the next
        }
        FAIL() << "no legal move on the board";
    }
    int BallsOnBoard() const {
        // Props may move balls about but must not add or lose one, so tests compare this sum
        // before and after a tap.
        int n = 0;
        for (const auto& b : GameManager::Ins()->bottlesList)
            n += static_cast<int>(b->GetBallNum());
        return n;
    }
    std::string LastTip() const {
        // Tips pile up in the services' list and older ones stay, so an unchanged last tip doesn't
        // prove that nothing new was said. Compare TipCount for that.
        const auto& tips = GameManager::Ins()->GetServices().tips;
        return tips.empty() ? "" : tips.back();
    }
    size_t TipCount() const { return GameManager::Ins()->GetServices().tips.size(); }
};

// The fixture has already opened the board, so the first checks run without PlayLevel. The jump to
// level 12 then shows that the title is rewritten when a level starts on a screen that is already
// open.
TEST_F(PlayScreen, OpensOnTheCurrentLevelWithItsTitleAndBoard) {
    EXPECT_EQ(TextOf(Board().TxtTitle), "Level 1");
    EXPECT_FALSE(Gm().bottlesList.empty());
    EXPECT_EQ(Gm().GetBoard(), Board().transMain);
    EXPECT_TRUE(Levels().IsLevelStart);
    PlayLevel(12);
    EXPECT_EQ(TextOf(Board().TxtTitle), "Level 12");
}

TEST_F(PlayScreen, BoardScaleFollowsItsRows) {
    // The first level of each row count: 1 row 1.5, 2 rows 1.3, 3 rows 1.05 times one size.
    const float factor[3] = {1.5f, 1.3f, 1.05f};
    // Holds the scale with the row factor divided out, taken from the one-row level and compared
    // with the later ones.
    float base = 0;
    for (int rows = 1; rows <= 3; ++rows) {
        int level = 1;
        // Searches the shipped levels instead of naming level numbers, so the test survives a
        // change of level data. The row count is capped at 3, which puts a taller grid in the last
        // group. If no level fits, the search ends at MaxLevel + 1 and the assertion below names
        // the missing row count.
        while (level <= Levels().MaxLevel &&
               std::min(GameManager::InitGrid(Levels().GetLevelData(level)->BottleCount), 3) !=
                   rows) {
            ++level;
        }
        ASSERT_LE(level, Levels().MaxLevel) << "no level of " << rows << " rows";
        PlayLevel(level);
        ASSERT_EQ(Gm().res, rows);
        // With a common size b, two rows give a scale of 1.3b, and 1.3b / 1.3 is b again. The
        // one-row round compares b with itself, so the real checks are those for two and three
        // rows.
        const float s = Board().transMain->GetLocalScale().x / factor[rows - 1];
        if (rows == 1) base = s;
        EXPECT_NEAR(s, base, 1e-5) << "level " << level;
    }
}

TEST_F(PlayScreen, LocksAndCountersFollowTheLevel) {
    // Unlock levels as configured: undo 3, shuffle 6, auto-finish 9; stocks start at 5.
    struct Case {
        // One row per level: which locks show, then the text of the three counters. On the level
        // that unlocks a prop its counter reads ∞, and from the next level in the table on it
        // reads the stock. At level 6, for example, undo is back to 5, shuffle reads ∞ and
        // auto-finish is still locked.
        int level;
        bool revokeLocked, transLocked, autoLocked;
        const char *revoke, *trans, *magic;
    };
    const Case cases[] = {
        {1, true, true, true, "5", "5", "5"},     {3, false, true, true, "∞", "5", "5"},
        {6, false, false, true, "5", "∞", "5"},   {9, false, false, false, "5", "5", "∞"},
        {10, false, false, false, "5", "5", "5"},
    };
    for (const Case& c : cases) {
        PlayLevel(c.level);
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(Shown(Board().revokeLock), c.revokeLocked);
        EXPECT_EQ(Shown(Board().transLock), c.transLocked);
        EXPECT_EQ(Shown(Board().autoLock), c.autoLocked);
        // The usable part of a prop and its lock exclude each other, so both are checked against
        // the same flag.
        EXPECT_EQ(Shown(Board().goRevoke), !c.revokeLocked);
        EXPECT_EQ(Shown(Board().goTrans), !c.transLocked);
        EXPECT_EQ(Shown(Board().goAuto), !c.autoLocked);
        EXPECT_EQ(TextOf(Board().revokeNUm), c.revoke);
        EXPECT_EQ(TextOf(Board().transNum), c.trans);
        EXPECT_EQ(TextOf(Board().magicNum), c.magic);
    }
    // An empty stock reads as a plus, redrawn as soon as it changes.
    Game().SetPropTransNum(0);
    // The loop ended on level 10, where no prop is free. On level 6 the ∞ would hide the stock and
    // this check would fail.
    driver_->Step(1);
    EXPECT_EQ(TextOf(Board().transNum), "✚");
}

TEST_F(PlayScreen, PropButtonsUnlockSpendAndExplain) {
    enum Prop { Revoke, Trans, Magic };
    // Each row sets up one tap on one prop button: the level decides between locked, free and
    // paid, and the stock and an optional first move decide whether a paid use can go through.
    struct Case {
        const char* name;
        Prop prop;
        int level;
        int stock;
        bool moveFirst;
        int stockAfter;
        // A tip that takes an argument is recorded as its key followed by the value, so "{0}=3"
        // names the unlock level put into the text.
        const char* tip;  // the last tip, "" for none
    };
    const Case cases[] = {
        {"undo below its level", Revoke, 1, 5, false, 5, "UI_GAMEBOARD_CONTENT_PROP_REVOKE {0}=3"},
        {"undo free on its level", Revoke, 3, 5, true, 5, ""},
        {"undo with nothing to undo", Revoke, 3, 5, false, 5, "UI_GAMEBOARD_ONREVOKECLICK"},
        {"undo spends one", Revoke, 10, 5, true, 4, ""},
        {"undo refused spends none", Revoke, 10, 5, false, 5, "UI_GAMEBOARD_ONREVOKECLICK"},
        {"undo out of stock", Revoke, 10, 0, true, 0, "UI_COMMON_COMING_SOON"},
        {"shuffle below its level", Trans, 5, 5, false, 5, "UI_GAMEBOARD_CONTENT_PROP_TRANS {0}=6"},
        {"shuffle free on its level", Trans, 6, 5, false, 5, ""},
        {"shuffle spends one", Trans, 10, 5, false, 4, ""},
        {"shuffle out of stock", Trans, 10, 0, false, 0, "UI_COMMON_COMING_SOON"},
        {"auto-finish below its level", Magic, 8, 5, false, 5,
         "UI_GAMEBOARD_CONTENT_PROP_AUTO {0}=9"},
        {"auto-finish free on its level", Magic, 9, 5, false, 5, ""},
        {"auto-finish spends one", Magic, 10, 2, false, 1, ""},
        {"auto-finish out of stock", Magic, 10, 0, false, 0, "UI_COMMON_COMING_SOON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayLevel(c.level);
        // The stock is set for each row because the rows before it may have spent some of it.
        Game().SetPropNum(c.prop == Revoke  ? game::PropItemType::Prop_Revoke
                          : c.prop == Trans ? game::PropItemType::Prop_Trans
                                            : game::PropItemType::Prop_Magic,
                          c.stock);
        // Undo needs a recorded move. The rows without one check the refusal, which must leave the
        // stock alone.
        if (c.moveFirst) MoveOnce();
        // These baselines are taken after the optional move and before the prop is tapped, so they
        // measure the prop alone.
        const size_t tipsBefore = TipCount();
        const int balls = BallsOnBoard();
        const auto recorded = game::CommandManager::Ins()->Count();
        ASSERT_TRUE(Tap(c.prop == Revoke  ? Board().btnBack
                        : c.prop == Trans ? Board().transformBtn
                                          : Board().autoFinishBtn));
        // Balls may still be travelling after the tap. The second lets them land before stock,
        // tips and balls are read.
        driver_->StepSeconds(1.0);
        const int after = c.prop == Revoke  ? Game().PropRevokeNum()
                          : c.prop == Trans ? Game().PropTransNum()
                                            : Game().PropMagicNum();
        EXPECT_EQ(after, c.stockAfter);
        // With a tip expected, the last one is compared. With none expected, the count must not
        // have grown, since the last tip of an earlier row is still in the list.
        if (*c.tip) {
            EXPECT_EQ(LastTip(), c.tip);
        } else {
            EXPECT_EQ(TipCount(), tipsBefore) << LastTip();
        }
        EXPECT_EQ(BallsOnBoard(), balls);
        // An undo that went through took the move back.
        if (c.prop == Revoke && c.moveFirst && c.stock > 0) {
            // One command fewer than before the tap means that the move was taken back. The
            // out-of-stock row is left out by the condition, because there the move stays.
            EXPECT_EQ(game::CommandManager::Ins()->Count(), recorded - 1);
        }
    }
}

TEST_F(PlayScreen, ExtraBottleSpendsBoughtStockOnceAnAttempt) {
    PlayLevel(10);
    game::PlayerModule& player = *game::Client::Ins()->GetModule<game::PlayerModule>();
    // With VIP off and no bought bottles the button has nothing to spend, so it must answer with
    // the tip and leave both board and button as they were.
    player.SetIsVip(false);
    Game().SetPropBottleNum(0);
    const size_t bottles = Gm().bottlesList.size();
    ASSERT_TRUE(Tap(Board().btnBottle));
    EXPECT_EQ(LastTip(), "UI_COMMON_COMING_SOON");
    EXPECT_EQ(Gm().bottlesList.size(), bottles);
    EXPECT_TRUE(Shown(Board().addBottle));

    Game().SetPropBottleNum(2);
    driver_->Step(1);
    EXPECT_TRUE(Shown(Board().bottleTimes));
    EXPECT_EQ(TextOf(Board().bottleNum), "2");
    ASSERT_TRUE(Tap(Board().btnBottle));
    EXPECT_EQ(Gm().bottlesList.size(), bottles + 1);
    EXPECT_EQ(Game().PropBottleNum(), 1);
    // One bottle is still in stock, yet the button goes: the limit is one extra bottle an attempt,
    // whatever the stock.
    EXPECT_FALSE(Shown(ObjectOf(Board().btnBottle)));

    // Back for the next attempt.
    Gm().RestartGame();
    // The restart takes the extra bottle off the board but doesn't refund it. The bought stock
    // stays at 1, as the last check of this test confirms.
    driver_->Step(2);
    EXPECT_TRUE(Shown(ObjectOf(Board().btnBottle)));
    EXPECT_EQ(Gm().bottlesList.size(), bottles);

    // A VIP spends the day's VIP bottles first.
    player.SetIsVip(true);
    // Both stocks are now filled, 3 VIP bottles and 1 bought, so the tap shows which goes first: 3
    // becomes 2 and the bought one is untouched.
    Game().SetPropBottleVipNum(3);
    driver_->Step(1);
    EXPECT_TRUE(Shown(Board().bottleVipTimes));
    EXPECT_FALSE(Shown(Board().bottleTimes));
    ASSERT_TRUE(Tap(Board().btnBottle));
    EXPECT_EQ(Game().PropBottleVipNum(), 2);
    EXPECT_EQ(Game().PropBottleNum(), 1);
}

TEST_F(PlayScreen, CountdownBarAndStarsOverTime) {
    PlayLevel(10);
    // Seconds played → stars left; the bar reads the time left over 90 s.
    struct Case {
        double at;
        int stars;
    };
    // The first two samples have the same stars and close in on the first loss, which must fall
    // between 19 and 21 seconds.
    const Case cases[] = {{1, 3}, {19, 3}, {21, 2}, {41, 1}, {71, 0}};
    double now = 0;
    int petalsSeen = 0;
    for (const Case& c : cases) {
        // The times in the table count from the start of the level, so only the difference is
        // stepped: 1, 18, 2, 20 and then 30 seconds.
        driver_->StepSeconds(c.at - now);
        now = c.at;
        SCOPED_TRACE("after " + std::to_string(c.at) + " s");
        EXPECT_EQ(Board().StarsShown(), c.stars);
        // Stars go out from the last one: with two left, indexes 0 and 1 show and index 2 is
        // hidden.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(Board().goStars[i]), i < c.stars);
        EXPECT_NEAR(Board().sliTime->GetValue(), Levels().LeftOverTime / 90.0f, 1e-4);
        if (c.stars < 3) {
            // Petals live about five seconds, so a sample must come soon after the loss it checks.
            // Moving 21, 41 or 71 much later would find none.
            EXPECT_GT(Board().EffectsAlive(), 0) << "a lost star drops its petals";
            ++petalsSeen;
        }
    }
    // Makes sure the petal check above really ran for the samples at 21, 41 and 71 seconds.
    EXPECT_EQ(petalsSeen, 3);
    // The petals are gone after their five seconds.
    driver_->StepSeconds(5.5);
    // This is 76.5 seconds into the level, still short of the 90, so the end of the countdown
    // plays no part.
    EXPECT_EQ(Board().EffectsAlive(), 0);
}

TEST_F(PlayScreen, StuckHintAfterTheIdleTime) {
    struct Case {
        int level;
        bool shows;
    };
    // Not on the first three levels nor on the levels that teach a prop.
    const Case cases[] = {{2, false}, {3, false}, {6, false}, {9, false}, {10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        PlayLevel(c.level);
        // Sampling at 19 and again at 21 seconds pins the idle time between the two without
        // depending on the exact frame.
        driver_->StepSeconds(19);
        EXPECT_FALSE(Board().IsAddBottleGuidePlaying());
        driver_->StepSeconds(2);
        EXPECT_EQ(Board().IsAddBottleGuidePlaying(), c.shows);
        if (c.shows) {
            EXPECT_TRUE(Shown(Board().guideFingerRedDot));
        }
        // Closes a hint that may be playing, so that it can't be mistaken for one of the next
        // level.
        Board().CloseBottleAddGuide();
    }
    // Once the extra bottle is in, the hint stays away for the attempt.
    Game().SetPropBottleNum(1);
    // Level 10 is the level on which the loop above did see the hint, so its absence here comes
    // from the extra bottle. The 45 seconds are more than twice the idle time.
    PlayLevel(10);
    ASSERT_TRUE(Tap(Board().btnBottle));
    driver_->StepSeconds(45);
    EXPECT_FALSE(Board().IsAddBottleGuidePlaying());
}

TEST_F(PlayScreen, GiftButtonShowsAfterItsDelay) {
    // The delay comes from the game's configuration, so the test follows a changed value. It must
    // exceed 2, because the first wait is the delay less two seconds.
    const int delay = game::Client::Ins()->Config->game_rev_gift;
    ASSERT_GT(delay, 2);
    const Ref<GameObject> gift = ObjectOf(Board().btnGift);
    driver_->StepSeconds(delay - 2);
    EXPECT_FALSE(Shown(gift));
    // Two seconds short of the delay and then three more ends one second past it, which leaves
    // room for frames spent elsewhere.
    driver_->StepSeconds(3);
    ASSERT_TRUE(Shown(gift));
    // A tap takes it away and starts the wait again.
    ASSERT_TRUE(Tap(Board().btnGift));
    EXPECT_FALSE(Shown(gift));
    EXPECT_EQ(LastTip(), "UI_COMMON_COMING_SOON");
    // The same pair of waits again: a button that came back on its old schedule, instead of a
    // fresh one from the tap, would already show here.
    driver_->StepSeconds(delay - 2);
    EXPECT_FALSE(Shown(gift));
    driver_->StepSeconds(3);
    EXPECT_TRUE(Shown(gift));
    // A restart hides it again.
    Gm().RestartGame();
    driver_->Step(1);
    EXPECT_FALSE(Shown(gift));
}

TEST_F(PlayScreen, LevelListOpensOnTheCurrentLevelAndPlaysATappedOne) {
    PlayLevel(40);
    // Level 40 stays the reached one while 37 becomes current, so the list has to tell the two
    // apart.
    Levels().SetNowLevel(37);
    Board().PlayLevel();
    ASSERT_TRUE(Tap(Board().btnLevel));
    driver_->Step(2);
    ASSERT_TRUE(LevelBoard::Ins());
    Ref<engine::ScrollList> list = LevelBoard::Ins()->scrollerLevel;
    EXPECT_EQ(list->GetItemCount(), Levels().MaxLevel);
    // List indexes count from 0 and levels from 1, so index 36 is level 37.
    EXPECT_TRUE(list->IsItemVisible(36));
    EXPECT_FALSE(Levels().IsLevelStart) << "the countdown waits under the list";

    auto item = [&](int level) {
        // The cell is dereferenced unchecked, so this works only for levels that have one at the
        // moment. That is why the cell of level 41 is asserted before it is read.
        return list->GetCell(level - 1)->GetComponent<game::LevelItem>();
    };
    // The current level is marked, reached ones show stars, later ones a lock.
    EXPECT_TRUE(Shown(ObjectOf(item(37)->nowImg)));
    EXPECT_FALSE(Shown(ObjectOf(item(36)->nowImg)));
    EXPECT_TRUE(Shown(item(40)->starsParent));
    EXPECT_FALSE(Shown(ObjectOf(item(40)->lockImg)));
    ASSERT_TRUE(list->GetCell(40));
    EXPECT_TRUE(Shown(ObjectOf(item(41)->lockImg)));
    EXPECT_FALSE(Shown(item(41)->starsParent));

    // A locked level refuses the tap.
    ASSERT_TRUE(driver_->Tap(list->GetCell(40)));
    // The tap itself lands. The refusal shows in the list staying open and the current level
    // staying 37.
    driver_->Step(2);
    EXPECT_TRUE(LevelBoard::Ins());
    EXPECT_EQ(Levels().NowLevel(), 37);

    // The unlocked level itself plays, though never won.
    ASSERT_TRUE(driver_->Tap(list->GetCell(39)));
    driver_->Step(2);
    // Choosing a playable level closes the list, switches the current level and starts the clock
    // again.
    EXPECT_FALSE(LevelBoard::Ins());
    EXPECT_EQ(Levels().NowLevel(), 40);
    EXPECT_EQ(TextOf(Board().TxtTitle), "Level 40");
    EXPECT_TRUE(Levels().IsLevelStart);
    EXPECT_EQ(Gm().GetBoard(), Board().transMain);
}

TEST_F(PlayScreen, ReusedCellsKeepNoCurrentMarker) {
    PlayLevel(3000);
    // Level 1 is current so that the marker sits in the first cells, which the scroll then hands
    // on to other levels.
    Levels().SetNowLevel(1);
    Board().PlayLevel();
    ASSERT_TRUE(Tap(Board().btnLevel));
    driver_->Step(2);
    Ref<engine::ScrollList> list = LevelBoard::Ins()->scrollerLevel;
    // The rows in view (a partial one at each edge) and one either side.
    const float view = engine::RectTransform::Compute(list->GetGameObject()).rect.height;
    // The distance from one row to the next. For a view of 1000 and a stride of 150, the limit
    // below is ceil(6.67) + 3 = 10 rows, times the number of columns.
    const float stride = list->cellSize.y + list->spacing.y;
    const size_t cells =
        static_cast<size_t>(list->columns) * (static_cast<size_t>(std::ceil(view / stride)) + 3);
    // Scroll to the end a screen at a time: the cell of level 1 is handed on.
    for (float at = 0; at <= list->GetMaxOffset(); at += 600) {
        // A frame at each stop makes the list rebind its cells along the way, so they are reused
        // many times and not just once.
        list->SetScrollOffset(at);
        driver_->Step(1);
    }
    // The steps of 600 can stop short of the end: with a maximum of 1000 the loop visits 0 and 600
    // only.
    list->SetScrollOffset(list->GetMaxOffset());
    driver_->Step(1);
    EXPECT_TRUE(list->IsItemVisible(2999));
    EXPECT_LE(list->GetCellCount(), cells) << "cells stay at what the view needs";
    // Level 1 is far out of view now, so a marker on a bound cell could only be left over from an
    // earlier use. Number and label must match the index for the same reason.
    for (int index : list->GetBoundItems()) {
        auto item = list->GetCell(index)->GetComponent<game::LevelItem>();
        EXPECT_EQ(item->level, index + 1);
        EXPECT_FALSE(Shown(ObjectOf(item->nowImg))) << "level " << item->level;
        EXPECT_EQ(TextOf(item->txtLevel), std::to_string(index + 1));
    }
}

TEST_F(PlayScreen, WinningFillsThePotAndOpensTheResultScreen) {
    ASSERT_EQ(Levels().NowLevel(), 1);
    // The pot is read before the move, since the win raises it. The check is for growth, not for
    // an amount.
    const int pot = Game().AddBankMoneyNum();
    // Level 1 is one move from solved: every legal move finishes it.
    MoveOnce();
    EXPECT_GT(Game().AddBankMoneyNum(), pot);
    EXPECT_EQ(TextOf(Board().BankMoney), std::to_string(Game().AddBankMoneyNum()));
    EXPECT_GT(Board().EffectsAlive(), 0) << "coins fly into the piggy-bank counter";
    // Polls for the dialog, with a limit, so the test doesn't depend on how long the winning
    // animation lasts.
    ASSERT_TRUE(
        driver_->StepUntil([] { return static_cast<bool>(game::GameWinDialog::Ins()); }, 600));
    EXPECT_EQ(Levels().NowLevel(), 1) << "the level stays until the player moves on";
    // Only this tap moves the game on, and it also clears effects that are still flying.
    ASSERT_TRUE(Tap(game::GameWinDialog::Ins()->btnNext));
    driver_->Step(2);
    EXPECT_EQ(Levels().NowLevel(), 2);
    EXPECT_EQ(TextOf(Board().TxtTitle), "Level 2");
    EXPECT_EQ(Board().EffectsAlive(), 0);
    EXPECT_FALSE(game::GameWinDialog::Ins());
}

TEST_F(PlayScreen, TheBankPulsesFromItsOwnSizeHoweverOftenCoinsFlyIn) {
    // Bursts of coins land while the last burst's pulse still runs, as bottles
    // are completed in quick succession, level after level.
    GameBoard& board = Board();
    const Ref<GameObject> bank = ObjectOf(board.btnBank);
    ASSERT_TRUE(bank);
    // Both extremes start at the resting size of 1, so they record departures from it in either
    // direction.
    float smallest = 1, largest = 1;
    for (int burst = 0; burst < 40; ++burst) {
        board.GetCurrencyEff({360, 640, 0}, game::CurrencyType::Coin);
        // The gap grows from 3 frames after the first burst to 42 after the last, so new coins
        // land at many different points of a running pulse.
        for (int f = 0; f < 3 + burst % 50; ++f) {
            driver_->Step(1);
            // Sampled on every frame, because a peak between bursts would otherwise be missed.
            smallest = std::min(smallest, bank->GetLocalScale().x);
            largest = std::max(largest, bank->GetLocalScale().x);
        }
    }
    driver_->StepSeconds(3);
    EXPECT_FLOAT_EQ(bank->GetLocalScale().x, 1.0f) << "back to its size";
    EXPECT_GT(largest, 1.05f) << "it pulses";
    // A pulse that started from the current size instead of the resting one would add up: 1.1 on
    // top of 1.1 is 1.21, well over this limit.
    EXPECT_LE(largest, 1.1f + 1e-3f);
    EXPECT_GE(smallest, 0.98f);
}

TEST_F(PlayScreen, PropHintOnItsTeachingLevelStopsAtThePress) {
    PlayLevel(6);
    EXPECT_TRUE(Board().IsPronGuidePlaying());
    driver_->StepSeconds(3);
    EXPECT_TRUE(Shown(Board().guideFingerRedDot));
    ASSERT_TRUE(Tap(Board().transformBtn));
    EXPECT_FALSE(Board().IsPronGuidePlaying());
    EXPECT_FALSE(Shown(Board().guideFingerRedDot));
    // The undo hint waits for the player's first move.
    PlayLevel(3);
    // The level is open but nothing has been moved, so there is nothing to undo and no hint yet.
    driver_->Step(5);
    EXPECT_FALSE(Board().IsPronGuidePlaying());
    MoveOnce();
    driver_->Step(2);
    EXPECT_TRUE(Board().IsPronGuidePlaying());
    // Other levels have none.
    PlayLevel(10);
    EXPECT_FALSE(Board().IsPronGuidePlaying());
}

TEST_F(PlayScreen, LevelListClosesByItsButtonAndTheBackKey) {
    PlayLevel(20);
    // Both ways out must leave the same state, so the same checks run after each. The list is
    // opened anew for the second round.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        ASSERT_TRUE(Tap(Board().btnLevel));
        driver_->Step(2);
        ASSERT_TRUE(LevelBoard::Ins());
        if (byKey) {
            driver_->PressBack();
        } else {
            ASSERT_TRUE(Tap(LevelBoard::Ins()->btnBack));
        }
        driver_->Step(2);
        EXPECT_FALSE(LevelBoard::Ins());
        ASSERT_TRUE(GameBoard::Ins());
        // Opening the list stops the countdown, so whatever closes it has to start it again.
        EXPECT_TRUE(Levels().IsLevelStart) << "the countdown runs again";
        EXPECT_EQ(Levels().NowLevel(), 20);
        EXPECT_EQ(TextOf(Board().TxtTitle), "Level 20");
    }
}

TEST_F(PlayScreen, ButtonsOfScreensStillToComeSayComingSoon) {
    const Ref<GameObject> buttons[] = {ObjectOf(Board().btnBank), ObjectOf(Board().btnWithdraw),
                                       Board().GoVip};
    for (const Ref<GameObject>& button : buttons) {
        ASSERT_TRUE(button);
        SCOPED_TRACE(button->GetName());
        // The button may be hidden in this configuration, and a hidden one can't be tapped.
        if (!Shown(button)) continue;  // VIP: only while purchases are on and the player is not VIP
        const size_t before = TipCount();
        // Taps through the driver without the helper's extra frame: the tip is expected as soon as
        // the tap returns.
        ASSERT_TRUE(driver_->Tap(button));
        // Exactly one more tip. The text alone would prove little, as the button before left the
        // same one.
        EXPECT_EQ(TipCount(), before + 1);
        EXPECT_EQ(LastTip(), "UI_COMMON_COMING_SOON");
    }
    // None of the taps may have opened another screen or stopped the countdown.
    EXPECT_FALSE(LevelBoard::Ins());
    EXPECT_TRUE(Levels().IsLevelStart);
}

}  // namespace
