#include "economy/GameModule.h"

#include <gtest/gtest.h>

#include <climits>
#include <locale>
#include <string>
#include <vector>

#include "client/SUtility.h"
#include "economy/EconomyFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "framework/security/PlayerPrefsAES.h"
#include "puzzle/LevelModule.h"

using economy_test::EconomyHost;
using economy_test::EventCounter;
using economy_test::JPtr;
using game::GameModule;
using game::PropItemType;
using yondo::PlayerPrefsAES;

namespace {

using GameModuleTest = EconomyHost;

enum class Store { Plain, Encrypted };

}  // namespace

TEST_F(GameModuleTest, FirstReadsWriteTheirDefaultsToTheirOwnStore) {
    Start();
    GameModule& game = Game();
    // A fresh installation.
    EXPECT_EQ(game.PlayerGold(), 300);
    EXPECT_EQ(game.PropRevokeNum(), 5);
    EXPECT_EQ(game.PropTransNum(), 5);
    EXPECT_EQ(game.PropMagicNum(), 5);
    EXPECT_EQ(game.PropBottleNum(), 0);
    EXPECT_EQ(game.PropBottleVipNum(), 5);
    EXPECT_EQ(game.ProGressBarNum(), 0);
    EXPECT_EQ(game.AddProgressNum(), 0);
    EXPECT_EQ(game.FreeCellNums(), 5);
    EXPECT_EQ(game.playerGetMoney(), 0.0f);
    EXPECT_TRUE(game.isFirstLimitShow());
    EXPECT_FALSE(Player().IsVip());
    const std::int64_t startStamp = game.RunAppTime;
    const std::int64_t playerId = game.PlayerID();
    Stop();

    // What the next run finds on disk. Values read with a default that is not written
    // stay absent, so a later change of the default still reaches old players.
    struct Row {
        const char* key;
        Store store;
        std::optional<std::int64_t> stored;  // none: absent
    };
    const Row rows[] = {
        {"GoldNum", Store::Plain, 300},
        {"PropRevokeNum", Store::Plain, 5},
        {"PropTransNum", Store::Plain, 5},
        {"PropMagicNum", Store::Plain, 5},
        {"PropBottleNum", Store::Plain, 0},
        {"PropBottleVipNum", Store::Plain, 5},
        {"ProgressBarNum", Store::Plain, 0},
        {"AddProgressNum", Store::Plain, 0},
        {"PlayerID", Store::Encrypted, playerId},
        {"lastShowInterAdsTime", Store::Encrypted, startStamp},
        {"freeTimeForCell", Store::Encrypted, std::nullopt},
        {"getMoney", Store::Encrypted, std::nullopt},
        {"isFirstLimitShow", Store::Encrypted, std::nullopt},
        {"IsNewPlayer", Store::Encrypted, std::nullopt},
    };
    engine::PreferenceStore& prefs = StoredPrefs();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        const std::string hashed = PlayerPrefsAES::StoredName(row.key);
        const bool inPlain = prefs.HasKey(row.key);
        const bool inEncrypted = prefs.HasKey(hashed);
        if (!row.stored) {
            EXPECT_FALSE(inPlain || inEncrypted);
            continue;
        }
        if (row.store == Store::Plain) {
            EXPECT_TRUE(inPlain);
            EXPECT_FALSE(inEncrypted);
            EXPECT_EQ(prefs.GetInt(row.key, -1), *row.stored);
        } else {
            EXPECT_FALSE(inPlain);
            EXPECT_EQ(PlayerPrefsAES::GetLong(row.key, -1), *row.stored);
        }
    }
    // Eight digits' worth of draws, one per magnitude.
    EXPECT_GE(playerId, 2221);
    EXPECT_LE(playerId, 99999991);
}

TEST_F(GameModuleTest, SaveMemberHoldsTheDayAndThePromptInItsOrder) {
    Start();
    Game().CurrentPaperIndex = 4;
    Game().IsNoADS = true;
    host_->SaveData();
    Stop();

    JPtr<yondo::JObject> saved = SavedDocument();
    ASSERT_TRUE(saved);
    JPtr<yondo::JObject> mod = (*saved)["ModGame"]->OptObject();
    EXPECT_EQ(mod->Keys(),
              (std::vector<std::string>{"CurrentPaperIndex", "TodayTime235959", "IsAlreadyPraise",
                                        "IsFirstPraise", "StampFirstPraise", "IsNoADS"}));
    EXPECT_EQ((*mod)["CurrentPaperIndex"]->OptInt(-1), 4);
    // 2026-03-10 23:59:59 at UTC+8, the evening the run started.
    EXPECT_EQ((*mod)["TodayTime235959"]->OptLong(-1), 1773158399);
    EXPECT_TRUE((*mod)["IsNoADS"]->OptBool(false));
    EXPECT_TRUE((*mod)["IsFirstPraise"]->OptBool(false));
    // The player module keeps nothing in the save.
    EXPECT_EQ(saved->Keys(), (std::vector<std::string>{"ModGame", "ModLevel", "modShop"}));
}

TEST_F(GameModuleTest, StartReadsItsSaveMemberAndFallsBackOnDefaults) {
    const std::int64_t dayEnd = 1773158399;
    struct Case {
        const char* save;
        std::int64_t today;
        bool alreadyPraise;
        bool firstPraise;
        bool noAds;
        int paper;
    };
    const Case cases[] = {
        // Nothing saved, or something that is not an object: the defaults.
        {"{}", dayEnd, false, true, false, 0},
        {"{\"ModGame\":5}", dayEnd, false, true, false, 0},
        // A prompt declined within three days stays declined; the wallpaper is not read.
        {"{\"ModGame\":{\"CurrentPaperIndex\":3,\"TodayTime235959\":1773071999,"
         "\"IsAlreadyPraise\":true,\"IsFirstPraise\":false,\"StampFirstPraise\":1773150000,"
         "\"IsNoADS\":true}}",
         1773071999, true, false, true, 0},
        // After three days without one it may be offered again.
        {"{\"ModGame\":{\"IsFirstPraise\":false,\"StampFirstPraise\":1772800000}}", dayEnd, false,
         true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        WriteSave(c.save);
        Start();
        EXPECT_EQ(Game().TodayTime235959, c.today);
        EXPECT_EQ(Game().IsAlreadyPraise, c.alreadyPraise);
        EXPECT_EQ(Game().IsFirstPraise, c.firstPraise);
        EXPECT_EQ(Game().IsNoADS, c.noAds);
        EXPECT_EQ(Game().CurrentPaperIndex, c.paper);
        Stop();
    }
}

TEST_F(GameModuleTest, NewDayBeginsOnceAtLocalMidnightAndNeverWhenTheClockGoesBack) {
    Start();  // 23:59:30 local, 15:59:30 UTC
    GameModule& game = Game();
    EventCounter tomorrow(GameModule::EventOnTomorrow);
    game.SetPropBottleVipNum(1);
    game.SetDailyGetRewardLimit(3);
    game.SetFreeCellNums(0);

    Seconds(20);  // 23:59:50: still today
    EXPECT_EQ(tomorrow.count, 0);
    SetLocal(2026, 3, 11, 0, 0, 1);
    Seconds(1.5);
    EXPECT_EQ(tomorrow.count, 1);
    EXPECT_EQ(game.TodayTime235959, 1773244799);  // 2026-03-11 23:59:59 local
    EXPECT_EQ(game.PropBottleVipNum(), 5);
    EXPECT_EQ(game.DailyGetRewardLimit(), 0);
    // The free bottles belong to the wheel and the scans, which reset them themselves.
    EXPECT_EQ(game.FreeCellNums(), 0);
    // The new day reached the save at once.
    EXPECT_EQ((*(*SavedDocument())["ModGame"])["TodayTime235959"]->OptLong(0), 1773244799);

    Seconds(5);
    EXPECT_FALSE(game.isTomorrow());
    EXPECT_EQ(tomorrow.count, 1);

    // The clock set back a day, and the game sent to the background meanwhile.
    game.SetDailyGetRewardLimit(2);
    SetLocal(2026, 3, 10, 12, 0, 0);
    Seconds(3);
    driver_->Pause();
    driver_->Resume();
    Seconds(2);
    EXPECT_EQ(tomorrow.count, 1);
    // Back to the real date: that day has had its start already.
    SetLocal(2026, 3, 11, 9, 0, 0);
    Seconds(3);
    EXPECT_EQ(tomorrow.count, 1);
    EXPECT_EQ(game.DailyGetRewardLimit(), 2);

    SetLocal(2026, 3, 12, 0, 0, 0);
    Seconds(1.5);
    EXPECT_EQ(tomorrow.count, 2);
}

TEST_F(GameModuleTest, TheDayIsCheckedWhenGoingToTheBackground) {
    Start();
    EventCounter tomorrow(GameModule::EventOnTomorrow);
    SetLocal(2026, 3, 11, 8, 0, 0);
    driver_->Pause();  // before the next timer check
    EXPECT_EQ(tomorrow.count, 1);
    driver_->Resume();
    Seconds(2);
    EXPECT_EQ(tomorrow.count, 1);
}

TEST_F(GameModuleTest, GoingToTheBackgroundDuringStartUpStartsNoDay) {
    Launch();
    ASSERT_FALSE(game::Client::IsInited());
    EventCounter tomorrow(GameModule::EventOnTomorrow);
    engine::PlayerPrefs::SetInt("PropBottleVipNum", 1);
    driver_->Pause();
    driver_->Resume();
    ASSERT_TRUE(driver_->StepUntil([] { return game::Client::IsInited(); }, 10));
    EXPECT_EQ(tomorrow.count, 0);
    EXPECT_EQ(Game().PropBottleVipNum(), 1);
}

namespace {

// A screen showing the time-limited offer's countdown.
class OfferLabel : public engine::Component {
public:
    void OnEnable() override {
        GameModule::RefreshTimeLeftGiftTime.Add(this, &OfferLabel::Refresh);
    }
    void Refresh() {
        ++refreshes;
        if (outside) ++*outside;
    }
    int refreshes = 0;
    int* outside = nullptr;  // counts on after the component is gone
};

}  // namespace

TEST_F(GameModuleTest, TimeLimitedOfferRunsItsClockAndEndsForGood) {
    Start();
    GameModule& game = Game();
    host_->Config->SupportIAP = true;
    engine::Ref<engine::GameObject> object = driver_->GetScene().Create("OfferLabel");
    engine::Ref<OfferLabel> label = object->AddComponent<OfferLabel>();

    // Before the offer was ever shown: no time left, and the offer is not over.
    EXPECT_EQ(game.GetRealTime(), 0);
    EXPECT_FALSE(game.IsTimeLimitRewardShow());
    // Until the first offer screen has been seen, nothing counts down.
    Seconds(3);
    EXPECT_EQ(label->refreshes, 0);

    game.SetIsFirstLimitShow(false);
    const std::int64_t shown = game::SUtility::Stamp_NowDateTime();
    game.SetTimeLimitGiftTime();
    Clock().Advance(100);
    game.SetTimeLimitGiftTime();  // the clock started at the first call
    EXPECT_EQ(game.FirstShowTimeLimitGiftTime(), shown);
    EXPECT_EQ(game.GetRealTime(), 172800 - 100);

    // About once a second while time runs.
    Seconds(3.05);
    EXPECT_GE(label->refreshes, 2);
    EXPECT_LE(label->refreshes, 3);
    // Every frame while time stands still.
    const int before = label->refreshes;
    driver_->GetEngine().GetTime().timeScale = 0;
    driver_->Step(10);
    EXPECT_EQ(label->refreshes, before + 10);
    driver_->GetEngine().GetTime().timeScale = 1;

    // Once the 48 hours are over, the next refresh ends the offer; no more refreshes.
    Clock().Advance(172800);
    Seconds(1.2);
    EXPECT_TRUE(game.IsTimeLimitRewardShow());
    EXPECT_EQ(game.GetRealTime(), 0);
    const int last = label->refreshes;
    Seconds(3);
    EXPECT_EQ(label->refreshes, last);
    // The write-once stamp stays.
    game.SetFirstShowTimeLimitGiftTime(1);
    EXPECT_EQ(game.FirstShowTimeLimitGiftTime(), shown);
}

TEST_F(GameModuleTest, DestroyedScreenIsNeverRefreshed) {
    Start();
    host_->Config->SupportIAP = true;
    Game().SetIsFirstLimitShow(false);
    Game().SetTimeLimitGiftTime();
    engine::Ref<engine::GameObject> object = driver_->GetScene().Create("OfferLabel");
    engine::Ref<OfferLabel> label = object->AddComponent<OfferLabel>();
    int refreshes = 0;
    label->outside = &refreshes;
    Seconds(1.5);
    ASSERT_GE(refreshes, 1);
    // It goes without removing itself.
    driver_->GetScene().Destroy(object);
    const int before = refreshes;
    driver_->GetEngine().GetTime().timeScale = 0;
    driver_->Step(3);  // would refresh every frame
    EXPECT_EQ(refreshes, before);
    EXPECT_EQ(GameModule::RefreshTimeLeftGiftTime.Count(), 0u);
}

TEST_F(GameModuleTest, PlayerIdIsDrawnOnceAndKept) {
    Start();
    const std::int64_t id = Game().PlayerID();
    ASSERT_NE(id, 0);
    Game().SetPlayerID(id + 1);
    EXPECT_EQ(Game().PlayerID(), id);
    Stop();
    Start();  // a new run keeps it
    EXPECT_EQ(Game().PlayerID(), id);
}

TEST_F(GameModuleTest, CashBalanceIsCappedAndStoredWithADecimalPoint) {
    Start();
    // A language whose numbers print with a decimal comma.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new Comma));
    EventCounter refreshed(GameModule::ReFreshGetMoney);
    struct Case {
        float set;
        float reads;
        const char* stored;
    };
    const Case cases[] = {
        {150.0f, 99.99f, "99.99"},
        {12.5f, 12.5f, "12.5"},
        {99.99f, 99.99f, "99.99"},
        {-3.0f, -3.0f, "-3"},
    };
    int expectedRefreshes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        Game().SetPlayerGetMoney(c.set);
        EXPECT_EQ(Game().playerGetMoney(), c.reads);
        EXPECT_EQ(PlayerPrefsAES::GetString("getMoney"), c.stored);
        EXPECT_EQ(refreshed.count, ++expectedRefreshes);
    }
    std::locale::global(previous);
}

TEST_F(GameModuleTest, PiggyBankPotGrowsPerBottleUpToItsCap) {
    Start();
    struct Case {
        int pot;
        int atLeast;
        int atMost;
    };
    const Case cases[] = {
        {0, 10, 29},
        {1000, 1010, 1029},
        {1495, 1500, 1500},
        {1500, 1500, 1500},
        // A pot tampered to the edge of the range must not wrap round below zero.
        {INT_MAX - 5, 1500, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pot);
        Game().SetAddBankMoneyNum(c.pot);
        Game().AddBankMoney();
        EXPECT_GE(Game().AddBankMoneyNum(), c.atLeast);
        EXPECT_LE(Game().AddBankMoneyNum(), c.atMost);
        EXPECT_EQ(Game().AddBankForBuret, 0);
    }
}

TEST_F(GameModuleTest, AdditionsStopAtTheIntRange) {
    Start();
    struct Case {
        int start;
        int amount;
        int result;
    };
    const Case cases[] = {
        {300, 100, 400}, {INT_MAX - 10, 100, INT_MAX}, {INT_MAX, 1, INT_MAX},
        {5, -7, -2},     {INT_MIN + 1, -5, INT_MIN},
    };
    EventCounter coins(GameModule::EventOnRefreshCoinDiamond);
    EventCounter props(GameModule::EventRefreshProp);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.amount));
        Game().SetPlayerGold(c.start);
        Game().AddPlayerGold(c.amount);
        EXPECT_EQ(Game().PlayerGold(), c.result);
        for (PropItemType type : {PropItemType::Prop_Revoke, PropItemType::Prop_Trans,
                                  PropItemType::Prop_Magic, PropItemType::Prop_Bottle}) {
            Game().SetPropNum(type, c.start);
            Game().AddPropNum(type, c.amount);
            EXPECT_EQ(Game().PropNum(type), c.result) << static_cast<int>(type);
        }
    }
    EXPECT_EQ(coins.count, 2 * 5);
    EXPECT_EQ(props.count, 2 * 4 * 5);
}

TEST_F(GameModuleTest, GiftBarReadsAtMostFull) {
    Start();
    for (auto [stored, reads] : {std::pair{130, 100}, {100, 100}, {99, 99}, {0, 0}}) {
        engine::PlayerPrefs::SetInt("ProgressBarNum", stored);
        EXPECT_EQ(Game().ProGressBarNum(), reads) << stored;
    }
}

TEST_F(GameModuleTest, EveryFifteenthPiggyBankAdvertPaysOut) {
    Start();
    std::vector<int> payouts;
    for (int call = 1; call <= 31; ++call)
        if (Game().WatchAdsOneTime()) payouts.push_back(call);
    EXPECT_EQ(payouts, (std::vector<int>{15, 30}));
    EXPECT_EQ(Game().WatchAdsTimes(), 1);
}

TEST_F(GameModuleTest, NewPlayerEndsForGoodAfterTheSafeLevelsOrTime) {
    // Packaged configuration: 10 safe levels, 180 safe seconds.
    struct Case {
        int played;
        double after;  // seconds since start
        bool isNew;
    };
    const Case cases[] = {
        {0, 0, true},
        {9, 179, true},
        {10, 0, false},
        {0, 180, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.played) + " levels, " + std::to_string(c.after) + " s");
        Start();
        host_->GetModule<game::LevelModule>()->PlayNum = c.played;
        Clock().Advance(c.after);
        EXPECT_EQ(Game().IsNewPlayer(), c.isNew);
        // Once it has said no, it never says yes again.
        host_->GetModule<game::LevelModule>()->PlayNum = 0;
        Clock().Advance(-c.after);
        EXPECT_EQ(Game().IsNewPlayer(), c.isNew);
        Stop();
        ClearData();
    }
}

TEST_F(GameModuleTest, PropGuideWaitsForAMoveWhenAsked) {
    Start();
    GameModule& game = Game();
    int shown = 0;
    game.isStartGuide = true;  // a move before set-up does not count
    game.CheckGuide(true, [&] { ++shown; });
    EXPECT_FALSE(game.isStartGuide);
    driver_->Step(5);
    EXPECT_EQ(shown, 0);
    game.isStartGuide = true;  // the player's first move
    driver_->Step(1);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(game.isStartGuide);

    game.isStartGuide = true;
    game.CheckGuide(false, [&] { ++shown; });
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(game.isStartGuide);

    // A guide still waiting when the game restarts is dropped with it.
    game.CheckGuide(true, [&] { ++shown; });
    host_->RestartGame();
    driver_->Step(3);
    EXPECT_EQ(shown, 2);
}

TEST_F(GameModuleTest, AdvertRemovalAndItsReturnAreSavedAtOnce) {
    Start();
    EventCounter removed(GameModule::EventOnRefreshRemoveAds);
    ASSERT_FALSE(SavedDocument());
    Game().IsNoADS = true;
    Game().RemoveAds();
    EXPECT_EQ(removed.count, 1);
    ASSERT_TRUE(SavedDocument());
    EXPECT_TRUE((*(*SavedDocument())["ModGame"])["IsNoADS"]->OptBool(false));

    Game().IsNoADS = false;
    Game().RecoverAds();
    EXPECT_EQ(removed.count, 1);
    EXPECT_FALSE((*(*SavedDocument())["ModGame"])["IsNoADS"]->OptBool(true));
}
