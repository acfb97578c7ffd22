/*
 * Decides when adverts may appear and passes requests to two sources: the device, through
 * NativeModule, and the in-house service, through TolmoAds. Device calls go through OnNative,
 * which skips them without a host or module and turns a NativeException into a log warning.
 * Callbacks from screens pass through Answer, which binds them to the host. The automatic
 * interstitial rules end in ShowInterstitial, which checks for ad-free players and restarts the
 * interval before it asks for an advert. OnAdded supplies the host that all this rests on, so it
 * has to come first.
 */
#include "platform/AdsModule.h"

#include <string>
#include <utility>

#include "client/Client.h"
#include "client/SUtility.h"
#include "client/Utility.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/CanvasSpace.h"
#include "engine/render/Graphics.h"
#include "engine/render/Viewport.h"
#include "engine/ui/RectTransform.h"
#include "framework/json/Json.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/widgets/AudioManager.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/WaitTip.h"
#include "platform/NativeModule.h"
#include "platform/TolmoAds.h"
#include "platform/TolmoHttp.h"
#include "puzzle/LevelModule.h"

namespace game {

namespace {

constexpr const char* kTag = "ads";

void LogStat(std::string_view event, std::string_view key, int value) {
    engine::Log::Info("stat",
                      std::string(event) + " " + std::string(key) + "=" + std::to_string(value));
}

void ShowCommonTip(const std::string& text) {
    yondo::ui::CommonTip::Show(text);
}

}  // namespace

// Both hooks start with working defaults and can be replaced. ShowTip is tested before each use
// and may be emptied; SendStat is called untested and must hold a function.
AdsModule::AdsModule() : SendStat(LogStat), ShowTip(ShowCommonTip) {}

AdsModule::~AdsModule() = default;

// [SECTION] module

void AdsModule::OnAdded(Client& host) {
    host_ = engine::Ref<Client>(&host);
    // The handler keeps a plain this, so the module must live as long as the host can call it.
    host.AddPauseHandler([this](bool paused) {
        if (paused) return;
        // Utility stamps ExitTime on the way out; on return it is ours to read and clear.
        if (engine::Ref<Utility> utility = Utility::Ins()) ShowInterOnPause(utility->ExitTime);
    });
}

void AdsModule::Init(const JsonLiteDB&, const JPtr<JObject>&, std::function<void()> cb) {
    // Start-up continues first and does not depend on how initAds turns out. An empty cb would
    // throw here.
    cb();
    OnNative("initAds", [](NativeModule& native) { native.InitAds(); });
}

void AdsModule::Ready() {
    // The in-house client is made in TVMode only; while TolmoAds is null, the in-house calls below
    // return false, null or nothing.
    if (!host_ || !host_->Config->TVMode) return;
    engine::Engine& engine = host_->GetEngine();
    game::TolmoAds::Setup setup;
    setup.baseUrl = host_->Config->TolmoURL;
    // The two ids are passed as functions, so they can be read when needed and not fixed at
    // set-up; without a host they give an empty string.
    setup.appId = [this] { return host_ ? host_->Config->TolmoAppID : std::string(); };
    setup.deviceId = [this] {
        NativeModule* native = host_ ? host_->GetModule<NativeModule>() : nullptr;
        try {
            return native ? native->GetDeviceID() : std::string();
        } catch (const NativeException& e) {
            engine::Log::Warning(kTag, std::string("getDeviceID: ") + e.what());
            return std::string();
        }
    };
    // A transport that was set beforehand is kept.
    if (!Transport) Transport = std::make_shared<CurlTransport>();
    setup.transport = Transport;
    setup.mainLoop = &engine.GetMainThreadQueue();
    setup.sprites = &engine.GetGraphics().GetSprites();
    setup.showTip = [this](const std::string& text) {
        if (ShowTip) ShowTip(text);
    };
    TolmoAds = std::make_shared<game::TolmoAds>(std::move(setup));
    // The first advert is requested ahead of any screen, with no callback waiting for it.
    TolmoAds->GetAd({});
}

// Runs call before returning, which is why callers may capture their locals by reference. The text
// in what serves only to label the warning, and exceptions other than NativeException pass
// through.
template <class F>
void AdsModule::OnNative(const char* what, F&& call) const {
    NativeModule* native = host_ ? host_->GetModule<NativeModule>() : nullptr;
    if (!native) return;
    try {
        call(*native);
    } catch (const NativeException& e) {
        engine::Log::Warning(kTag, std::string(what) + ": " + e.what());
    }
}

GameModule* AdsModule::Game() const {
    return host_ ? host_->GetModule<GameModule>() : nullptr;
}

bool AdsModule::NoAdverts() const {
    // With no host the answer is true, so nothing is shown before OnAdded. A missing game or
    // player module, on the other hand, does not block adverts.
    if (!host_) return true;
    const GameModule* game = Game();
    const PlayerModule* player = host_->GetModule<PlayerModule>();
    return (game && game->IsNoADS) || (player && player->IsVip());
}

bool AdsModule::IsNewPlayer() const {
    GameModule* game = Game();
    // Without a GameModule the player counts as not new, so the interstitial rules still apply.
    return game && game->IsNewPlayer();
}

// Clears the level count and stamps the present time, from which ShowInterOnLevelPass measures its
// wait.
void AdsModule::RestartInterval() {
    if (!host_) return;
    if (LevelModule* level = host_->GetModule<LevelModule>()) level->PlayNum = 0;
    if (GameModule* game = Game()) game->SetLastShowInterAdsTime(SUtility::Stamp_NowDateTime());
}

NativeCallback AdsModule::Answer(std::function<void(JPtr<JObject>)> fn) {
    if (!host_ || !fn) return {};
    return NativeCallbackOf(host_.Get(), std::move(fn));
}

NativeCallback AdsModule::Answer(std::function<void()> fn) {
    // An empty fn must be caught here: once wrapped in the lambda it would look like a real
    // callback to the other overload.
    if (!fn) return {};
    return Answer([fn = std::move(fn)](JPtr<JObject>) { fn(); });
}

// [SECTION] the device's adverts

void AdsModule::UpdateAdsConfig() {
    JPtr<JObject> info = JObject::New();
    info->Set("IsRemoveAds", IsRemoveAds);
    OnNative("updateAdsConfig", [&](NativeModule& native) { native.UpdateAdsConfig(info); });
}

void AdsModule::ShowBanner(std::string_view placement) {
    OnNative("showBannerAds", [&](NativeModule& native) { native.ShowBannerAds(placement); });
}

void AdsModule::HideBanner() {
    OnNative("hideBannerAds", [](NativeModule& native) { native.HideBannerAds(); });
}

void AdsModule::ShowInter(std::string_view placement, NativeCallback start, NativeCallback finish) {
    OnNative("showInterAds", [&](NativeModule& native) {
        native.ShowInterAds(placement, std::move(start), std::move(finish));
    });
}

bool AdsModule::IsVideoReady(std::string_view placement) {
    // Stays false if the module is missing or the call throws, so a failure reads as not ready.
    bool ready = false;
    OnNative("isVideoAdsReady",
             [&](NativeModule& native) { ready = native.IsVideoAdsReady(placement); });
    return ready;
}

void AdsModule::ShowVideo(std::string_view placement, NativeCallback start, NativeCallback finish) {
    // The music is silent while a video plays and comes back when it ends, however it
    // ends and whether or not the screen that asked for it is still there: the sound
    // follows the host, the caller's own answers follow their screen.
    if (host_) {
        // The capture moves the caller's callback into the lambda before start is assigned again,
        // so the wrapper holds the old callback and not itself. The sound is handled first and so
        // does not depend on what that callback does.
        start = Answer([start = std::move(start)](JPtr<JObject> answer) {
            if (auto audio = yondo::ui::AudioManager::Ins()) audio->VideoPlayStart();
            start(std::move(answer));
        });
        finish = Answer([finish = std::move(finish)](JPtr<JObject> answer) {
            if (auto audio = yondo::ui::AudioManager::Ins()) audio->VideoPlayCancel();
            finish(std::move(answer));
        });
    }
    OnNative("showVideoAds", [&](NativeModule& native) {
        native.ShowVideoAds(placement, std::move(start), std::move(finish));
    });
}

void AdsModule::ShowNative(const engine::RectTransform* rect, const engine::Viewport* mainCamera,
                           std::string_view placement) {
    // Warning returns void, so this one statement both logs and leaves.
    if (!rect) return engine::Log::Warning(kTag, "[AdModule]:ShowNative Rect is NULL");
    const std::string info = GetCornerInfo(*rect, mainCamera);
    OnNative("showNativeAds", [&](NativeModule& native) { native.ShowNativeAds(placement, info); });
}

void AdsModule::ShowFloat(const engine::RectTransform* rect, const engine::Viewport* mainCamera,
                          std::string_view placement) {
    if (!rect) return engine::Log::Warning(kTag, "[AdModule]:ShowFloat Rect is NULL");
    const std::string info = GetCornerInfo(*rect, mainCamera);
    OnNative("showFloatAds", [&](NativeModule& native) { native.ShowFloatAds(placement, info); });
}

void AdsModule::ShowBox(const engine::RectTransform* rect, const engine::Viewport* mainCamera,
                        std::string_view placement) {
    if (!rect) return engine::Log::Warning(kTag, "[AdModule]:ShowBox Rect is NULL");
    const std::string info = GetCornerInfo(*rect, mainCamera);
    OnNative("showBoxAds", [&](NativeModule& native) { native.ShowBoxAds(placement, info); });
}

void AdsModule::HideNative() {
    OnNative("hideNativeAds", [](NativeModule& native) { native.HideNativeAds(); });
}

void AdsModule::HideFloat() {
    OnNative("hideFloatAds", [](NativeModule& native) { native.HideFloatAds(); });
}

void AdsModule::HideBox() {
    OnNative("hideBoxAds", [](NativeModule& native) { native.HideBoxAds(); });
}

std::string AdsModule::GetCornerInfo(const engine::RectTransform& rect,
                                     const engine::Viewport* mainCamera) {
    // Canvas y grows upwards: the top-left corner is (x, yMax), the bottom-right (xMax, y).
    const engine::Rect box = rect.GetCanvasRect();
    engine::Vec2 topLeft{box.x, box.YMax()};
    engine::Vec2 bottomRight{box.XMax(), box.y};
    // Both corners as fractions of the screen, y up from its bottom edge.
    auto fraction = [mainCamera](engine::Vec2 p) {
        // Without a camera the canvas is taken to fill the screen, and dividing by its size is
        // enough.
        if (!mainCamera)
            return engine::Vec2{p.x / engine::canvas::kWidth, p.y / engine::canvas::kHeight};
        // With a camera the point goes through the window, whose y runs downwards, hence the 1 -
        // y. The window sizes must not be zero.
        const engine::Vec2 window = mainCamera->CanvasToWindow(p);
        return engine::Vec2{window.x / static_cast<float>(mainCamera->windowWidth),
                            1.0f - window.y / static_cast<float>(mainCamera->windowHeight)};
    };
    topLeft = fraction(topLeft);
    bottomRight = fraction(bottomRight);
    // Turns y back to run from the top and gives left, top, width and height. Corners at (0.1,
    // 0.9) and (0.4, 0.7) become 0.1, 0.1, 0.3, 0.2.
    return NativeModule::RectText(topLeft.x, 1.0f - topLeft.y, bottomRight.x - topLeft.x,
                                  topLeft.y - bottomRight.y);
}

// [SECTION] in-house adverts

bool AdsModule::IsTolmoAdReady() {
    if (!TolmoAds || !host_) return false;
    // The configuration and the local time are read at each call, so the answer can change as the
    // hiding window opens or ends.
    return TolmoAds->IsShow(host_->Config->AdHideTime, host_->GetEngine().GetClock().NowLocal());
}

std::shared_ptr<game::TolmoAdInfo> AdsModule::GetTolmoAdInfo() const {
    return TolmoAds ? TolmoAds->AdInfo : nullptr;
}

void AdsModule::ShowTolmoAd(std::function<void(bool)> onReward) {
    if (!TolmoAds) return;
    auto open = [this](std::function<void(bool)> onReward) {
        if (OpenTolmoDialog) {
            OpenTolmoDialog(std::move(onReward));
        } else {
            engine::Log::Warning(kTag, "in-house adverts: no dialog to show them");
        }
    };
    // A loaded advert that is not yet rewarded opens at once; with none, or one already rewarded,
    // a new one is fetched under the waiting indicator.
    if (TolmoAds->AdInfo && !TolmoAds->AdInfo->IsRewarded) return open(std::move(onReward));
    yondo::ui::WaitTip::Show();
    TolmoAds->GetAd([this, open, onReward = std::move(onReward)](
                        bool ok, std::shared_ptr<game::TolmoAdInfo>, const std::string& error) {
        // Comes before either outcome, or the indicator would go on blocking touches over the
        // dialog or the tip.
        yondo::ui::WaitTip::Hide();
        if (ok) return open(onReward);
        if (ShowTip) ShowTip(error);
        if (onReward) onReward(false);
    });
}

void AdsModule::CloseTolmoAd() {
    // Closing one advert asks for the next, under the same TVMode rule as Ready.
    if (TolmoAds && host_ && host_->Config->TVMode) TolmoAds->GetAd({});
}

// [SECTION] interstitial rules

void AdsModule::ShowInterOnLevelPass(int playNum, std::string_view pageName) {
    if (!host_ || IsNewPlayer()) return;
    const ClientConfig& config = *host_->Config;
    const GameModule* game = Game();
    // Without a GameModule the last time counts as 0, so the wait is taken as long past.
    const std::int64_t since =
        SUtility::Stamp_NowDateTime() - (game ? game->LastShowInterAdsTime() : 0);
    // Reaching either limit is enough. With is_level 3 and is_time 120, playNum 1 after 150 passes
    // and so does playNum 3 after 10, but playNum 2 after 60 is turned away.
    if (playNum < config.is_level && since < config.is_time) return;
    ShowInterstitial({}, {}, {});
    SendStat("Ad_Is_Level_Play", "Ad_Is_Level_Play", 1);
    SendStat("Ad_Is_Play", pageName, 1);
}

void AdsModule::ShowInterOnPause(std::int64_t& exitTime) {
    // Zero means that no exit is recorded.
    if (exitTime == 0) return;
    if (host_ && SUtility::Stamp_NowDateTime() - exitTime >= host_->Config->is_sleep_time &&
        !IsNewPlayer()) {
        SendStat("Ad_Is_Resume_Play", "AdIsResumePlay", 1);
        SendStat("Ad_Is_Play", "OnApplicationPause", 1);
        ShowInterstitial({}, {}, {});
    }
    // Cleared whether or not an advert was due, so one exit is judged once. The reference makes
    // this reset the caller's own variable.
    exitTime = 0;
}

// [SECTION] what the screens call (through Utility)

void AdsModule::ShowRewardedVideo(std::function<void()> finishCb, std::string_view placement,
                                  std::function<void()> startCb) {
    if (!IsVideoReady({})) {
        if (ShowTip) ShowTip(yondo::LocalizedUtil::T("UTILITY_CHECKUPDATETIMER_1"));
        return;
    }
    ShowVideo(placement, Answer(std::move(startCb)),
              Answer([this, finishCb = std::move(finishCb)](JPtr<JObject> answer) {
                  // Only an answer with a true Status reaches finishCb, so a reward belongs there
                  // and not in startCb; any other ending shows a tip.
                  if (!(*answer)["Status"]->OptBool(false)) {
                      if (ShowTip) ShowTip(yondo::LocalizedUtil::T("UTILITY_CHECKUPDATETIMER"));
                      return;
                  }
                  if (finishCb) finishCb();
                  // With the switch at 1, a watched video also restarts the interstitial interval,
                  // which puts off the next level-pass advert.
                  if (host_ && host_->Config->Reward_IS_Switch == 1) RestartInterval();
              }));
}

void AdsModule::ShowInterstitial(std::string_view placement, std::function<void()> startCb,
                                 std::function<void()> finishCb) {
    // Neither callback runs for an ad-free player, so a caller must not rely on finishCb to
    // continue.
    if (NoAdverts()) return;
    // The interval restarts at the request, before it is known whether the advert appeared.
    RestartInterval();
    ShowInter(placement, Answer(std::move(startCb)), Answer(std::move(finishCb)));
}

void AdsModule::ShowPlayerBanner() {
    if (NoAdverts()) return;
    ShowBanner({});
}

void AdsModule::HidePlayerBanner() {
    // There is no NoAdverts test here, so a banner already on screen can still be removed once the
    // player has become ad-free.
    HideBanner();
}

}  // namespace game
