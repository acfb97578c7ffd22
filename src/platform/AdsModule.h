#pragma once
// The game's side of advertising. The adverts themselves (rewarded videos,
// interstitials, the banner, native/float/box placements) are the device's: this
// module forwards to the native bridge and keeps the rules around them.
//
// - A rewarded video is offered to everybody; it pays (the caller's finish action)
//   only when the device says it was watched to the end ("Status" true).
// - Interstitials and the banner are never shown to a player who removed adverts
//   or holds VIP. An interstitial comes after a won level once `is_level` levels
//   were started since the last one, or `is_time` seconds have passed; and on the
//   return from the background after at least `is_sleep_time` seconds away. New
//   players see none. Every interstitial restarts the interval (PlayNum 0,
//   LastShowInterAdsTime now), and so does a finished video when Reward_IS_Switch
//   is 1.
// - Time is the engine's wall clock (SUtility stamps), so tests move it by hand.
// - TV builds also carry the in-house advert (TolmoAds, TolmoAdDialog), fetched
//   when the module becomes ready.
//
// The screens reach the rules through Utility (Ads_ShowVideo, ShowInter,
// Ads_ShowBanner, Ads_HideBanner), which finds this module as the host's
// AdService. Nothing is saved.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/AdService.h"
#include "client/BaseModule.h"
#include "engine/core/Ref.h"
#include "platform/NativeDelegate.h"

namespace engine {
class RectTransform;
struct Viewport;
}  // namespace engine

namespace game {

class GameModule;
class HttpTransport;
class NativeModule;
class TolmoAds;
class TolmoAdInfo;

class AdsModule : public BaseModule, public AdService {
public:
    AdsModule();
    ~AdsModule() override;

    // Module
    // Asks the host for the pause call: on the return from the background the time
    // away (Utility::ExitTime) goes to ShowInterOnPause.
    void OnAdded(Client& host) override;
    // Calls `cb` first, then starts the device's advert SDK ("initAds").
    void Init(const JsonLiteDB& db, const JPtr<JObject>& json, std::function<void()> cb) override;
    // In TV mode: creates the in-house advert source and fetches one advert.
    void Ready() override;
    std::string ToJsonKey() const override { return {}; }
    JPtr<JObject> ToJsonValue() const override { return nullptr; }

    // The device's adverts (a call the device refuses is logged and does nothing)
    // Sends {"IsRemoveAds": IsRemoveAds}.
    void UpdateAdsConfig();
    void ShowBanner(std::string_view placement);
    void HideBanner();
    void ShowInter(std::string_view placement, NativeCallback start, NativeCallback finish);
    // False also when the device cannot be asked.
    bool IsVideoReady(std::string_view placement);
    void ShowVideo(std::string_view placement, NativeCallback start, NativeCallback finish);
    // A null `rect` is logged ("[AdModule]:ShowNative Rect is NULL") and nothing
    // is shown; otherwise the device gets the rectangle text of GetCornerInfo.
    void ShowNative(const engine::RectTransform* rect, const engine::Viewport* mainCamera,
                    std::string_view placement);
    void ShowFloat(const engine::RectTransform* rect, const engine::Viewport* mainCamera,
                   std::string_view placement);
    void ShowBox(const engine::RectTransform* rect, const engine::Viewport* mainCamera,
                 std::string_view placement);
    void HideNative();
    void HideFloat();
    void HideBox();
    // "left|top|width|height" of `rect` in fractions of the screen from its top-left
    // corner, "." for the decimal point in every language. With `mainCamera` (the
    // window's viewport) the fractions are of the window, letterbox included;
    // without, of the 720x1280 canvas.
    static std::string GetCornerInfo(const engine::RectTransform& rect,
                                     const engine::Viewport* mainCamera);

    // Interstitial rules
    // After a won level: `playNum` levels started since the last interstitial.
    // Counts the two stat events ("Ad_Is_Level_Play", "Ad_Is_Play" with `pageName`)
    // whenever an interstitial is due, shown or not (no-ads, VIP).
    void ShowInterOnLevelPass(int playNum, std::string_view pageName);
    // After a return from the background: `exitTime` is the stamp of leaving, 0
    // when none; it is 0 afterwards.
    void ShowInterOnPause(std::int64_t& exitTime);

    // AdService: what Utility's operations do
    void ShowRewardedVideo(std::function<void()> finishCb, std::string_view placement,
                           std::function<void()> startCb) override;
    void ShowInterstitial(std::string_view placement, std::function<void()> startCb,
                          std::function<void()> finishCb) override;
    void ShowPlayerBanner() override;
    void HidePlayerBanner() override;

    // The player removed adverts or holds VIP: no interstitial, no banner.
    bool NoAdverts() const;

    // In-house adverts (TV mode)
    // TolmoAds.IsShow: outside the configured hide window; false outside TV mode.
    bool IsTolmoAdReady();
    // The advert held, or null.
    std::shared_ptr<game::TolmoAdInfo> GetTolmoAdInfo() const;
    // Nothing outside TV mode. Opens the in-house advert dialog with the advert held
    // when its reward is still to be paid; otherwise fetches one first (with the
    // waiting indicator) and opens the dialog with it, or shows why not as a tip and
    // calls `onReward(false)`.
    void ShowTolmoAd(std::function<void(bool)> onReward);
    // In TV mode: fetches the next in-house advert.
    void CloseTolmoAd();

    // The in-house advert source; only in TV mode, from Ready.
    std::shared_ptr<game::TolmoAds> TolmoAds;
    // How the in-house adverts reach the platform; libcurl unless set before Ready.
    std::shared_ptr<HttpTransport> Transport;
    // Opens the in-house advert dialog ("UI/TolmoAdDialog") with `onReward`; the
    // screens connect it.
    std::function<void(std::function<void(bool)> onReward)> OpenTolmoDialog;

    // Sent by UpdateAdsConfig; the game never sets it.
    bool IsRemoveAds = false;

    // Where the advert stat events go: (event name, parameter key, value). Logged
    // ("stat: Ad_Is_Play OnApplicationPause=1") until analytics takes them.
    std::function<void(std::string_view event, std::string_view key, int value)> SendStat;
    // Shows a short tip (CommonTip) with a text.
    std::function<void(const std::string& text)> ShowTip;

private:
    // Runs `call` on the host's bridge; a refused call is logged.
    template <class F>
    void OnNative(const char* what, F&& call) const;
    // The host's modules, or null.
    GameModule* Game() const;
    bool IsNewPlayer() const;
    // Restarts the interstitial interval: PlayNum 0, LastShowInterAdsTime now.
    void RestartInterval();
    // A callback that runs only while the host lives.
    NativeCallback Answer(std::function<void(JPtr<JObject>)> fn);
    NativeCallback Answer(std::function<void()> fn);

    engine::Ref<Client> host_;
};

}  // namespace game
