#pragma once
// The player's wallet and counters: coins, the four prop stocks, the cash balance
// of the piggy-bank board, the piggy-bank coin pot, the free extra bottles, the
// offer flags, the player id, the store-review prompt state, the coin-advert
// cool-down, the wallpaper shown, and the roll-over to a new calendar day. It also
// carries the game's events (GameEvents), which its setters raise.
//
// Each stored value lives in one place, fixed per value:
// - the plain preference store (engine::PlayerPrefs): coins, prop stocks and the
//   gift bar; several getters write their default the first time they are read;
// - the encrypted store (yondo::PlayerPrefsAES): cash, counters, offer flags, the
//   player id;
// - the save document's member "ModGame": the day boundary, the review prompt, the
//   no-ads flag and the wallpaper.
// Getters read their store on every call and setters write it at once, so nothing
// is cached here and nothing but "ModGame" waits for a save.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/BaseModule.h"
#include "client/GameEvents.h"
#include "economy/PropItemType.h"
#include "economy/WeakMulticast.h"
#include "engine/core/Ref.h"

namespace game {

class Utility;

class GameModule : public BaseModule, public GameEvents {
public:
    // Prices and caps the dialogs use.
    static constexpr int ADS_REWARD_COIN = 100;
    static constexpr float ADS_COLDTIME = 120.0f;
    static constexpr int BOTTLE_PRICE = 150;
    static constexpr int PROP_NUM_IN_SHOP = 1;
    static constexpr int PROP_COST_IN_SHOP = 100;
    static constexpr int PROP_COST = 100;
    static constexpr int PROP_REVOKE_COST = 50;
    static constexpr int PRO_REVOKE_COST = 50;
    static constexpr int PROP_TRANS_COST = 80;
    static constexpr int PRO_Trans_COST = 80;
    static constexpr int PROP_MAGIC_COST = 120;
    static constexpr int PRO_Magic_COST = 120;
    static constexpr int PROP_BOTTLE_COST = 150;
    static constexpr int Bottle_VIP_MAX_NUM = 5;
    // The cash balance never goes above this.
    static constexpr float MAX_GET_MONEY = 99.99f;
    // The piggy-bank pot never goes above this.
    static constexpr int MAX_BANK_MONEY = 1500;
    // The review prompt may be offered again after this long without one.
    static constexpr std::int64_t PRAISE_RESET_SECONDS = 259200;

    // Events
    // The game's fifteen events come from GameEvents (EventOnTomorrow,
    // EventRefreshProp, ...); the setters below raise them without arguments.

    // Screens that show the time-limited offer's countdown add themselves while shown;
    // invoked once a second while the offer runs, and every frame while time stands
    // still.
    static inline WeakMulticast RefreshTimeLeftGiftTime;

    GameModule();
    ~GameModule() override;

    // Module
    // Asks the host for the frame tick (FrameUpdate) and the pause call (OnAppBackground).
    void OnAdded(Client& host) override;
    // Draws the player id on the first run, notes the start time, reads "ModGame" and
    // starts the once-a-second day check.
    void Init(const JsonLiteDB& db, const JPtr<JObject>& json, std::function<void()> cb) override;
    void Destroy() override;
    std::string ToJsonKey() const override { return "ModGame"; }
    // "CurrentPaperIndex", "TodayTime235959", "IsAlreadyPraise", "IsFirstPraise",
    // "StampFirstPraise", "IsNoADS", in that order.
    JPtr<JObject> ToJsonValue() const override;

    // Stored values
    // Plain store. Setters store what they are given; callers check balances first.
    int PlayerGold() const;  // 300 on first read; raises EventOnRefreshCoinDiamond
    void SetPlayerGold(int value);
    int PropRevokeNum() const;  // 5 on first read; the five stock setters raise EventRefreshProp
    void SetPropRevokeNum(int value);
    int PropTransNum() const;  // 5 on first read
    void SetPropTransNum(int value);
    int PropMagicNum() const;  // 5 on first read
    void SetPropMagicNum(int value);
    int PropBottleNum() const;  // bought extra bottles; 0 on first read
    void SetPropBottleNum(int value);
    int PropBottleVipNum() const;  // the VIP's extra bottles of the day; 5 on first read
    void SetPropBottleVipNum(int value);
    int ProGressBarNum() const;  // the win screen's gift bar; reads at most 100
    void SetProGressBarNum(int value);
    int AddProgressNum() const;  // the last win's bar increment
    void SetAddProgressNum(int value);

    // The stock of a prop (Prop_Bottle: the bought extra bottles).
    int PropNum(PropItemType type) const;
    void SetPropNum(PropItemType type, int value);
    // Additions that stop at the int range instead of wrapping round.
    void AddPlayerGold(int amount);
    void AddPropNum(PropItemType type, int amount);

    // Encrypted store.
    float playerGetMoney() const;  // the cash balance, 0 when absent
    // Stores at most MAX_GET_MONEY; raises ReFreshGetMoney.
    void SetPlayerGetMoney(float value);
    int playNum() const;  // levels won, all time
    void SetPlayNum(int value);
    int FreeCellNums() const;  // free extra bottles left today, 5 when absent
    void SetFreeCellNums(int value);
    int AddBankMoneyNum() const;  // the piggy-bank pot
    void SetAddBankMoneyNum(int value);
    int WatchAdsTimes() const;
    void SetWatchAdsTimes(int value);
    int DailyGetRewardLimit() const;  // piggy-bank collections today; 0 again each new day
    void SetDailyGetRewardLimit(int value);
    std::int64_t LastShowInterAdsTime() const;
    void SetLastShowInterAdsTime(std::int64_t value);
    std::int64_t PlayerID() const;
    void SetPlayerID(std::int64_t value);  // only while the stored id is 0
    bool IsBuyNewPlayReward() const;
    void SetIsBuyNewPlayReward(bool value);
    bool isNewPlayerShowMain() const;
    void SetIsNewPlayerShowMain(bool value);
    // When the time-limited offer was first shown (a stamp), 0 before.
    std::int64_t FirstShowTimeLimitGiftTime() const;
    void SetFirstShowTimeLimitGiftTime(std::int64_t value);  // only while the stored value is 0
    bool IsTimeLimitRewardShow() const;  // the time-limited offer is over or bought
    void SetIsTimeLimitRewardShow(bool value);
    bool isFirstLimitShow() const;  // true when absent
    void SetIsFirstLimitShow(bool value);
    // True until the player has passed the safe levels or the safe time once (the
    // interstitial rules spare new players); false from then on, for good.
    bool IsNewPlayer();

    // Levels set up since the last interstitial, from the level catalogue; IsNewPlayer
    // reads it. Connected where the modules are put together; 0 when not connected.
    std::function<int()> LevelPlayNum;
    // Whether a rewarded video is ready to play (the advertising module's answer for
    // the default placement); none is while not connected.
    std::function<bool()> VideoReady;
    // Whether the play screen is up (RecoverAds leaves the banner hidden there).
    // Connected where the modules are put together; no play screen while not.
    std::function<bool()> PlayScreenShown;

    // Day, offers, adverts
    // A bottle was completed: the pot grows by 20 ± 10 coins, up to MAX_BANK_MONEY.
    void AddBankMoney();
    // The cool-down is over and a rewarded video is ready.
    bool IsCanWatchVideo() const;
    // Counts one piggy-bank advert; true (and the count starts again) every
    // CanWatchAdsTimes-th call.
    bool WatchAdsOneTime();
    // Starts a new day when the stored one has ended: resets the VIP bottles, raises
    // EventOnTomorrow and saves. True when it did. A clock set back never starts one.
    bool isTomorrow();
    // The application goes to the background: day check, then save. Both do nothing
    // before Init.
    void OnAppBackground();
    // Once per frame with the scaled frame time: the advert cool-down and the offer
    // countdown's refresh.
    void FrameUpdate(float deltaTime);
    // Starts the time-limited offer's clock (the first call only).
    void SetTimeLimitGiftTime();
    // Seconds left on the time-limited offer, 0 when never shown or over; ends the
    // offer (IsTimeLimitRewardShow) once its time has run out.
    std::int64_t GetRealTime();
    // The remove-ads product or the VIP subscription is active.
    void RemoveAds();
    // The VIP subscription lapsed.
    void RecoverAds();
    // Rebuilds the lists of still-locked style ids from the shop.
    void RefreshPaperlockList();
    // Clears isStartGuide; when `isNeedWait`, waits (a frame at a time) until the board
    // sets it again after a move; then runs `action` and clears the flag. Dropped if
    // the module goes away first.
    void CheckGuide(bool isNeedWait, std::function<void()> action);

    // Saved in "ModGame".
    std::int64_t TodayTime235959 = 0;  // end of the day last seen
    bool IsAlreadyPraise = false;      // the store review was asked for once
    bool IsFirstPraise = true;         // the review prompt may still be offered
    std::int64_t StampFirstPraise = 0;
    bool IsNoADS = false;       // the remove-ads product was bought
    int CurrentPaperIndex = 0;  // the wallpaper shown; saved but not read back
    // This run only.
    std::int64_t RunAppTime = 0;
    float AdsColdTime = 0;  // seconds before the next coin advert may be offered
    int AddBankForBuret = 0;
    int AddBankMoneyPerGet = 20;
    int CanWatchAdsTimes = 15;
    std::vector<int> listwallpaperdonthaveInfos;
    std::vector<int> listBuretDontHaveInfos;
    std::vector<int> listBallDontHaveInfos;
    bool isStartGuide = false;  // the board sets it after every successful move

private:
    void OnDayCheck();
    void OnTomorrow();
    void SaveIfInited();

    bool started_ = false;  // Init has read the day boundary
    float refreshTime_ = 0;
    engine::Ref<Utility> timer_;
    // Lives as long as the module; a waiting CheckGuide tests it before touching us.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
