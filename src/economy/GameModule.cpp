/*
 * Keeps the player's stored counters and the rules that depend on time. OnAdded ties FrameUpdate
 * and OnAppBackground to the host; Init then reads "ModGame" and starts the repeating OnDayCheck.
 * That calls isTomorrow, which raises EventOnTomorrow when a day has ended, and OnTomorrow clears
 * the daily count. The day logic stays idle until Init sets started_. Destroy undoes the timer and
 * the event registration and drops alive_, the token that tells a waiting CheckGuide routine to
 * stop.
 */
#include "economy/GameModule.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "client/Client.h"
#include "client/SUtility.h"
#include "client/Utility.h"
#include "economy/ShopModule.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/random/Random.h"
#include "engine/routine/Routine.h"
#include "framework/json/Json.h"
#include "framework/security/PlayerPrefsAES.h"

namespace game {

using engine::PlayerPrefs;
using yondo::PlayerPrefsAES;

namespace {

// Plain store.
constexpr const char* kGoldKey = "GoldNum";
// These strings name values already saved on players' devices; a renamed key would start again
// from its default.
constexpr const char* kPropRevokeKey = "PropRevokeNum";
constexpr const char* kPropTransKey = "PropTransNum";
constexpr const char* kPropMagicKey = "PropMagicNum";
constexpr const char* kPropBottleKey = "PropBottleNum";
constexpr const char* kPropBottleVipKey = "PropBottleVipNum";
constexpr const char* kProgressBarKey = "ProgressBarNum";
constexpr const char* kAddProgressKey = "AddProgressNum";
// Encrypted store.
constexpr const char* kGetMoneyKey = "getMoney";
constexpr const char* kPlayNumKey = "playNum";
constexpr const char* kFreeCellKey = "freeTimeForCell";
constexpr const char* kBankMoneyKey = "AddBankMoneyNum";
constexpr const char* kWatchAdsKey = "watchAdsTimes";
constexpr const char* kDailyRewardKey = "DailyGetRewardLimit";
constexpr const char* kLastInterKey = "lastShowInterAdsTime";
constexpr const char* kPlayerIdKey = "PlayerID";
constexpr const char* kNewPlayRewardKey = "isBuyNewPlayReward";
constexpr const char* kNewPlayerShowMainKey = "isNewPlayerShowMain";
constexpr const char* kFirstLimitGiftKey = "firstShowTimeLimitGiftTime";
constexpr const char* kLimitRewardShowKey = "isTimeLimitRewardShow";
constexpr const char* kFirstLimitShowKey = "isFirstLimitShow";
constexpr const char* kNewPlayerKey = "IsNewPlayer";

constexpr int kDefaultGold = 300;
constexpr int kDefaultPropStock = 5;
constexpr int kDefaultFreeCells = 5;
constexpr int kMaxProgressBar = 100;

// A plain int whose default is written the first time it is read, so the key exists
// from then on.
int ReadPlainInt(const char* key, int defaultValue) {
    if (!PlayerPrefs::HasKey(key)) {
        PlayerPrefs::SetInt(key, defaultValue);
        return defaultValue;
    }
    return PlayerPrefs::GetInt(key, defaultValue);
}

// The sum is formed in 64 bits, where two ints cannot overflow, and then clamped: 2147483600 + 100
// gives 2147483647 instead of wrapping to a negative number.
int SaturatingAdd(int value, int amount) {
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

const ClientConfig& Config() {
    if (auto host = Client::Ins(); host && host->Config) return *host->Config;
    // Static, so the returned reference stays valid when there is no host or it has no config yet.
    static const ClientConfig defaults;
    return defaults;
}

// The weak token is taken by value so that the routine's frame owns it; game may be touched only
// while the token has not expired.
engine::Routine WaitForGuide(std::weak_ptr<bool> alive, GameModule* game, bool isNeedWait,
                             std::function<void()> action) {
    if (isNeedWait) {
        // The predicate keeps only plain pointers (the token lives in this frame, which
        // outlives the wait): this compiler may destroy a co_await operand's captures
        // twice.
        const std::weak_ptr<bool>* token = &alive;
        co_await engine::WaitUntil(
            [token, game] { return token->expired() || game->isStartGuide; });
        // The wait also ends when the module goes away, so the token is tested again before action
        // runs.
        if (alive.expired()) co_return;
    }
    if (action) action();
    // action may itself bring the module down, hence one more test before the flag is written.
    if (!alive.expired()) game->isStartGuide = false;
}

}  // namespace

GameModule::GameModule() = default;
GameModule::~GameModule() = default;

// [SECTION] Module

void GameModule::OnAdded(Client& host) {
    host.AddFrameTick([this](float deltaTime) { FrameUpdate(deltaTime); });
    host.AddPauseHandler([this](bool paused) {
        // Only the move to the background matters here; the call on return is ignored.
        if (paused) OnAppBackground();
    });
}

void GameModule::Init(const JsonLiteDB&, const JPtr<JObject>& json, std::function<void()> cb) {
    // 0 means that no id was drawn yet. SetPlayerID accepts a value only in that state, so later
    // starts keep the first id.
    if (PlayerID() == 0) {
        // Eight draws, one per decimal magnitude, so ids spread over eight digits.
        static constexpr int kBounds[8][2] = {{0, 9},         {10, 90},        {100, 900},
                                              {1000, 9000},   {1, 90000},      {10, 900000},
                                              {100, 9000000}, {1000, 90000000}};
        // The lower bounds add up to 2221, so an id drawn within them is never 0. Without an
        // engine it stays 0 and the next Init tries again.
        std::int64_t id = 0;
        if (engine::Engine* engine = engine::Engine::Current()) {
            for (const auto& bound : kBounds) id += engine->GetRandom().Range(bound[0], bound[1]);
        }
        SetPlayerID(id);
    }
    RunAppTime = SUtility::Stamp_NowDateTime();
    // Replaces the stamp left by the previous run, so the time since the last interstitial counts
    // from this start at the earliest.
    SetLastShowInterAdsTime(RunAppTime);

    JPtr<JObject> saved = json ? (*json)["ModGame"]->OptObject() : JObject::New();
    // With nothing saved the day ends tonight, so the first day check does not take the first run
    // for a new day.
    TodayTime235959 = (*saved)["TodayTime235959"]->OptLong(SUtility::Stamp_Today_23_59_59());
    IsAlreadyPraise = (*saved)["IsAlreadyPraise"]->OptBool(false);
    IsFirstPraise = (*saved)["IsFirstPraise"]->OptBool(true);
    StampFirstPraise = (*saved)["StampFirstPraise"]->OptLong(0);
    IsNoADS = (*saved)["IsNoADS"]->OptBool(false);
    // The saved flag is overruled once more than 259200 seconds, three days, lie between
    // StampFirstPraise and this start; at exactly three days it still stands.
    if (RunAppTime - StampFirstPraise > PRAISE_RESET_SECONDS) IsFirstPraise = true;
    // Set after the day boundary is read and before the timer is added, because isTomorrow and
    // OnAppBackground do nothing until then.
    started_ = true;

    timer_ = Utility::Ins();
    if (timer_) timer_->AddUpdateTimer(1.0f, Action::Of(this, &GameModule::OnDayCheck));
    EventOnTomorrow.Register(EventListener::Of(this, &GameModule::OnTomorrow));
    if (cb) cb();
}

void GameModule::Destroy() {
    // Repeating timers are keyed by their interval, so this must be the same 1.0f that Init
    // passed.
    if (timer_) timer_->RemoveUpdateTimer(1.0f, Action::Of(this, &GameModule::OnDayCheck));
    EventOnTomorrow.Remove(EventListener::Of(this, &GameModule::OnTomorrow));
    // Expires the weak token held by WaitForGuide, whose routine runs on Utility and can outlast
    // this module.
    alive_.reset();
}

// The keys must match the ones Init reads, letter for letter; a field saved under another name
// would load as its default.
JPtr<JObject> GameModule::ToJsonValue() const {
    JPtr<JObject> obj = JObject::New();
    obj->Set("CurrentPaperIndex", CurrentPaperIndex);
    obj->Set("TodayTime235959", TodayTime235959);
    obj->Set("IsAlreadyPraise", IsAlreadyPraise);
    obj->Set("IsFirstPraise", IsFirstPraise);
    obj->Set("StampFirstPraise", StampFirstPraise);
    obj->Set("IsNoADS", IsNoADS);
    return obj;
}

// [SECTION] Stored values

int GameModule::PlayerGold() const {
    return ReadPlainInt(kGoldKey, kDefaultGold);
}
void GameModule::SetPlayerGold(int value) {
    PlayerPrefs::SetInt(kGoldKey, value);
    // Raised after the write, so a listener that calls PlayerGold reads the new amount.
    EventOnRefreshCoinDiamond.Trigger();
}

int GameModule::PropRevokeNum() const {
    return ReadPlainInt(kPropRevokeKey, kDefaultPropStock);
}
void GameModule::SetPropRevokeNum(int value) {
    PlayerPrefs::SetInt(kPropRevokeKey, value);
    EventRefreshProp.Trigger();
}
int GameModule::PropTransNum() const {
    return ReadPlainInt(kPropTransKey, kDefaultPropStock);
}
void GameModule::SetPropTransNum(int value) {
    PlayerPrefs::SetInt(kPropTransKey, value);
    EventRefreshProp.Trigger();
}
int GameModule::PropMagicNum() const {
    return ReadPlainInt(kPropMagicKey, kDefaultPropStock);
}
void GameModule::SetPropMagicNum(int value) {
    PlayerPrefs::SetInt(kPropMagicKey, value);
    EventRefreshProp.Trigger();
}
int GameModule::PropBottleNum() const {
    return ReadPlainInt(kPropBottleKey, 0);
}
void GameModule::SetPropBottleNum(int value) {
    PlayerPrefs::SetInt(kPropBottleKey, value);
    EventRefreshProp.Trigger();
}
int GameModule::PropBottleVipNum() const {
    // A first read counts as a full day's allowance, the same number isTomorrow refills it to.
    return ReadPlainInt(kPropBottleVipKey, Bottle_VIP_MAX_NUM);
}
void GameModule::SetPropBottleVipNum(int value) {
    PlayerPrefs::SetInt(kPropBottleVipKey, value);
    EventRefreshProp.Trigger();
}

int GameModule::ProGressBarNum() const {
    // The cap works on reading only: a stored 130 reads as 100 and stays 130 in the store.
    return std::min(ReadPlainInt(kProgressBarKey, 0), kMaxProgressBar);
}
void GameModule::SetProGressBarNum(int value) {
    PlayerPrefs::SetInt(kProgressBarKey, value);
}
int GameModule::AddProgressNum() const {
    return ReadPlainInt(kAddProgressKey, 0);
}
void GameModule::SetAddProgressNum(int value) {
    PlayerPrefs::SetInt(kAddProgressKey, value);
}

int GameModule::PropNum(PropItemType type) const {
    switch (type) {
        case PropItemType::Prop_Revoke:
            return PropRevokeNum();
        case PropItemType::Prop_Trans:
            return PropTransNum();
        case PropItemType::Prop_Magic:
            return PropMagicNum();
        case PropItemType::Prop_Bottle:
            return PropBottleNum();
    }
    // Reached only by a value that matches none of the cases; it counts as an empty stock, and
    // SetPropNum ignores it.
    return 0;
}

void GameModule::SetPropNum(PropItemType type, int value) {
    switch (type) {
        case PropItemType::Prop_Revoke:
            SetPropRevokeNum(value);
            break;
        case PropItemType::Prop_Trans:
            SetPropTransNum(value);
            break;
        case PropItemType::Prop_Magic:
            SetPropMagicNum(value);
            break;
        case PropItemType::Prop_Bottle:
            SetPropBottleNum(value);
            break;
    }
}

void GameModule::AddPlayerGold(int amount) {
    // Goes through the setter, so the refresh event is raised too. A negative amount takes coins
    // away and nothing stops at zero, so the caller checks the balance first.
    SetPlayerGold(SaturatingAdd(PlayerGold(), amount));
}

void GameModule::AddPropNum(PropItemType type, int amount) {
    SetPropNum(type, SaturatingAdd(PropNum(type), amount));
}

float GameModule::playerGetMoney() const {
    return PlayerPrefsAES::GetFloat(kGetMoneyKey, 0.0f);
}
void GameModule::SetPlayerGetMoney(float value) {
    // 120 is stored as 99.99; there is no lower limit.
    PlayerPrefsAES::SetFloat(kGetMoneyKey, std::min(value, MAX_GET_MONEY));
    ReFreshGetMoney.Trigger();
}
int GameModule::playNum() const {
    return PlayerPrefsAES::GetInt(kPlayNumKey, 0);
}
void GameModule::SetPlayNum(int value) {
    PlayerPrefsAES::SetInt(kPlayNumKey, value);
}
int GameModule::FreeCellNums() const {
    return PlayerPrefsAES::GetInt(kFreeCellKey, kDefaultFreeCells);
}
void GameModule::SetFreeCellNums(int value) {
    PlayerPrefsAES::SetInt(kFreeCellKey, value);
}
int GameModule::AddBankMoneyNum() const {
    return PlayerPrefsAES::GetInt(kBankMoneyKey, 0);
}
void GameModule::SetAddBankMoneyNum(int value) {
    PlayerPrefsAES::SetInt(kBankMoneyKey, value);
    // The play screen redraws its piggy-bank amount here once it exists.
}
int GameModule::WatchAdsTimes() const {
    return PlayerPrefsAES::GetInt(kWatchAdsKey, 0);
}
void GameModule::SetWatchAdsTimes(int value) {
    PlayerPrefsAES::SetInt(kWatchAdsKey, value);
}
int GameModule::DailyGetRewardLimit() const {
    return PlayerPrefsAES::GetInt(kDailyRewardKey, 0);
}
void GameModule::SetDailyGetRewardLimit(int value) {
    PlayerPrefsAES::SetInt(kDailyRewardKey, value);
}
std::int64_t GameModule::LastShowInterAdsTime() const {
    return PlayerPrefsAES::GetLong(kLastInterKey, 0);
}
void GameModule::SetLastShowInterAdsTime(std::int64_t value) {
    PlayerPrefsAES::SetLong(kLastInterKey, value);
}
std::int64_t GameModule::PlayerID() const {
    return PlayerPrefsAES::GetLong(kPlayerIdKey, 0);
}
void GameModule::SetPlayerID(std::int64_t value) {
    if (PlayerID() == 0) PlayerPrefsAES::SetLong(kPlayerIdKey, value);
}
bool GameModule::IsBuyNewPlayReward() const {
    return PlayerPrefsAES::GetBool(kNewPlayRewardKey, false);
}
void GameModule::SetIsBuyNewPlayReward(bool value) {
    PlayerPrefsAES::SetBool(kNewPlayRewardKey, value);
}
bool GameModule::isNewPlayerShowMain() const {
    return PlayerPrefsAES::GetBool(kNewPlayerShowMainKey, false);
}
void GameModule::SetIsNewPlayerShowMain(bool value) {
    PlayerPrefsAES::SetBool(kNewPlayerShowMainKey, value);
}
std::int64_t GameModule::FirstShowTimeLimitGiftTime() const {
    return PlayerPrefsAES::GetLong(kFirstLimitGiftKey, 0);
}
void GameModule::SetFirstShowTimeLimitGiftTime(std::int64_t value) {
    // The first stamp is final, so showing the offer again does not restart its countdown.
    if (FirstShowTimeLimitGiftTime() == 0) PlayerPrefsAES::SetLong(kFirstLimitGiftKey, value);
}
bool GameModule::IsTimeLimitRewardShow() const {
    return PlayerPrefsAES::GetBool(kLimitRewardShowKey, false);
}
void GameModule::SetIsTimeLimitRewardShow(bool value) {
    PlayerPrefsAES::SetBool(kLimitRewardShowKey, value);
}
bool GameModule::isFirstLimitShow() const {
    // An absent value reads as true, which keeps the offer part of FrameUpdate off until
    // SetIsFirstLimitShow(false) is called.
    return PlayerPrefsAES::GetBool(kFirstLimitShowKey, true);
}
void GameModule::SetIsFirstLimitShow(bool value) {
    PlayerPrefsAES::SetBool(kFirstLimitShowKey, value);
}

// A player stays new only while both limits hold: too few levels and too little time since
// RunAppTime, which Init sets afresh on each start. With limits of 3 levels and 600 seconds, 2
// levels after 700 seconds end it. The stored false then answers every later call.
bool GameModule::IsNewPlayer() {
    if (!PlayerPrefsAES::GetBool(kNewPlayerKey, true)) return false;
    // Without a host there is no real config to judge by, so the answer is true and nothing is
    // stored.
    if (!Client::Ins()) return true;
    const ClientConfig& config = Config();
    const int played = LevelPlayNum ? LevelPlayNum() : 0;
    if (played < config.is_safe_level &&
        SUtility::Stamp_NowDateTime() - RunAppTime < config.is_safe_time) {
        return true;
    }
    PlayerPrefsAES::SetBool(kNewPlayerKey, false);
    return false;
}

// [SECTION] Day, offers, adverts

void GameModule::AddBankMoney() {
    ++AddBankForBuret;
    // Without an engine r stays 0 and the pot grows by exactly AddBankMoneyPerGet.
    int r = 0;
    if (engine::Engine* engine = engine::Engine::Current()) r = engine->GetRandom().Range(-10, 10);
    // The cap is applied when the pot is stored: 1490 with r = 5 makes 1490 + 25 = 1515, kept as
    // 1500.
    int pot = SaturatingAdd(AddBankMoneyNum(), AddBankMoneyPerGet + r);
    AddBankForBuret = 0;
    // The play screen's coins fly into its piggy-bank counter here once it exists.
    SetAddBankMoneyNum(std::min(pot, MAX_BANK_MONEY));
}

bool GameModule::IsCanWatchVideo() const {
    // The exact comparison with zero works because FrameUpdate clamps the cool-down to 0.0f. An
    // unconnected VideoReady counts as no video.
    return AdsColdTime == 0.0f && VideoReady && VideoReady();
}

bool GameModule::WatchAdsOneTime() {
    const int times = WatchAdsTimes() + 1;
    // With CanWatchAdsTimes at 15, calls 1 to 14 store the count and return false; the 15th stores
    // 0 and returns true. The >= also covers a limit lowered below the stored count.
    if (times >= CanWatchAdsTimes) {
        SetWatchAdsTimes(0);
        return true;
    }
    SetWatchAdsTimes(times);
    return false;
}

bool GameModule::isTomorrow() {
    // Before Init the day boundary is unknown (0), which would read as a new day.
    if (!started_) return false;
    // While the stored day lasts, its 23:59:59 is later than today's 00:00:00. After midnight it
    // lies one second before the new 00:00:00, and the code goes on. A clock set back makes the
    // stored stamp later still, so nothing starts.
    if (TodayTime235959 > SUtility::Stamp_Today_00_00_00()) return false;
    // Moved before the event is raised, so a listener that calls isTomorrow gets false instead of
    // starting the day twice. Several days away count as one change.
    TodayTime235959 = SUtility::Stamp_Today_23_59_59();
    SetPropBottleVipNum(Bottle_VIP_MAX_NUM);
    EventOnTomorrow.Trigger();
    // Saved last, so that what the listeners changed is included.
    SaveIfInited();
    return true;
}

void GameModule::OnAppBackground() {
    if (!started_) return;
    // Must run before the boundary is raised below, or a day that has just ended would go
    // unnoticed.
    isTomorrow();
    // Only ever forward: a clock set back while away must not pull the day boundary
    // back with it, or returning to the real date would start the same day twice.
    TodayTime235959 = std::max(TodayTime235959, SUtility::Stamp_Today_23_59_59());
    SaveIfInited();
}

void GameModule::FrameUpdate(float deltaTime) {
    if (AdsColdTime > 0) AdsColdTime = std::max(0.0f, AdsColdTime - deltaTime);
    // The cool-down above runs regardless of the offer; the rest needs purchases to be supported
    // and an offer that is running.
    if (!Config().SupportIAP || IsTimeLimitRewardShow() || isFirstLimitShow()) return;
    refreshTime_ += deltaTime;
    if (refreshTime_ > 1) {
        // The remainder is dropped, not carried over: with frames of 0.3 seconds the refresh comes
        // every fourth frame, at 1.2 seconds.
        refreshTime_ = 0;
        // Called for its side effect: it marks the offer as over when the time is up, and the next
        // frame then returns early above.
        GetRealTime();
        RefreshTimeLeftGiftTime.Invoke();
    } else if (deltaTime == 0.0f) {
        // Time stands still under some dialogs; their countdown labels still refresh.
        RefreshTimeLeftGiftTime.Invoke();
    }
}

void GameModule::SetTimeLimitGiftTime() {
    SetFirstShowTimeLimitGiftTime(SUtility::Stamp_NowDateTime());
}

std::int64_t GameModule::GetRealTime() {
    const std::int64_t first = FirstShowTimeLimitGiftTime();
    // Returns before the flag is touched; otherwise an offer that was never shown would be marked
    // as over.
    if (first <= 0) return 0;
    // With a length of 3600 and a first showing at stamp 1000, 600 seconds remain at stamp 4000;
    // at 4600 nothing remains and the offer ends.
    const std::int64_t remaining =
        first + Config().Time_Pack_left_time - SUtility::Stamp_NowDateTime();
    if (remaining > 0) return remaining;
    SetIsTimeLimitRewardShow(true);
    return 0;
}

void GameModule::RemoveAds() {
    EventOnRefreshRemoveAds.Trigger();
    Utility::Ads_HideBanner();
    // This method does not set IsNoADS, so a caller that changes it must do so first for this save
    // to include it.
    SaveIfInited();
}

void GameModule::RecoverAds() {
    SaveIfInited();
    if (!PlayScreenShown || !PlayScreenShown()) Utility::Ads_ShowBanner();
}

void GameModule::RefreshPaperlockList() {
    // Emptied before the lookup, so that without a shop the lists are empty and not out of date.
    listwallpaperdonthaveInfos.clear();
    listBuretDontHaveInfos.clear();
    listBallDontHaveInfos.clear();
    const ShopModule* shop = Client::FindModule<ShopModule>();
    if (!shop) return;
    listwallpaperdonthaveInfos = shop->LockedIds(UnlockType::WallPaper);
    listBuretDontHaveInfos = shop->LockedIds(UnlockType::Burst);
    listBallDontHaveInfos = shop->LockedIds(UnlockType::Ball);
}

void GameModule::CheckGuide(bool isNeedWait, std::function<void()> action) {
    // Cleared before the wait begins, so a move made earlier cannot satisfy it.
    isStartGuide = false;
    engine::Ref<Utility> host = timer_ ? timer_ : Utility::Ins();
    if (!host) {
        // With nothing to run the routine on, action runs at once, even when a wait was asked for.
        if (action) action();
        return;
    }
    // alive_ is passed as a weak pointer, so the waiting routine does not keep the token alive
    // itself.
    host->StartRoutine(WaitForGuide(alive_, this, isNeedWait, std::move(action)));
}

void GameModule::OnDayCheck() {
    isTomorrow();
}

void GameModule::OnTomorrow() {
    // The piggy bank's collections are counted per day.
    SetDailyGetRewardLimit(0);
}

void GameModule::SaveIfInited() {
    // Until the host is initialised the save is skipped; the changed fields stay in memory for a
    // later one.
    if (Client::IsInited()) Client::Ins()->SaveData();
}

}  // namespace game
