#pragma once
// The client's clockwork: forwards the frame tick and the pause call to the modules
// that asked the host for them (Client::AddFrameTick, AddPauseHandler),
// runs one-shot timers due at a wall-clock stamp and repeating timers at whole
// intervals of run time, offers a delayed call, and notes when the application goes
// to the background. Timers are looked at no more than once a second.
//
// Due callbacks are taken out (one-shot) or copied (repeating) before any of them
// runs, so a callback may add or remove timers freely; its changes count from the
// next check.
//
// It is also where every screen shows adverts (Ads_ShowVideo, ShowInter, the banner):
// the operations go to the host's advertising module (AdService) and do nothing
// without one.

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

#include "client/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace game {

class AdService;

using Action = Delegate<void()>;

class Utility : public engine::Component {
public:
    // The one instance, created on first use on an object "Utility" that survives
    // scene loads (a restart destroys it with everything else; owners register again).
    static engine::Ref<Utility> Ins();

    struct UpdateTimer {
        float lastUpdateTime = 0;  // unscaled time of its last run
        Multicast<void()> func;
    };

    // Timers

    // One-shot at `date` (a stamp); joins the callbacks already due then.
    void AddTimer(std::int64_t date, Action act);
    // Removes `act` from `date`; an emptied entry goes. Unknown dates do nothing.
    void RemoveTimer(std::int64_t date, const Action& act);
    // Repeating every `time` seconds of run time.
    void AddUpdateTimer(float time, Action act);
    void RemoveUpdateTimer(float time, const Action& act);

    // Runs the one-shot timers due by the current stamp, in stamp order.
    void CheckTimer();
    // Runs each repeating timer whose interval has passed since its last run.
    void CheckUpdateTimer();
    // Both checks, at most once per `checkTime` seconds of run time.
    void UpdateTime();
    // Calls `action` (if any) after `delay` seconds of scaled game time; dropped if the
    // component goes away first.
    void Delay(std::function<void()> action, float delay);

    // Background

    // Stamp of the last move to the background; 0 when none is pending.
    std::int64_t ExitTime = 0;

    // Adverts (static: any layer may call them; nothing happens without the host's
    // advertising module)

    // A rewarded video; `finishCb` (the reward) only when it was watched to the end.
    // Without a video ready the "not ready" tip shows; one closed early shows the
    // failure tip.
    static void Ads_ShowVideo(std::function<void()> finishCb, std::string_view placement = {},
                              std::function<void()> startCb = {});
    // An interstitial, unless the player removed adverts or is VIP.
    static void ShowInter(std::string_view placement = {}, std::function<void()> startCb = {},
                          std::function<void()> finishCb = {});
    // The banner (empty placement), unless the player removed adverts or is VIP.
    static void Ads_ShowBanner();
    static void Ads_HideBanner();
    // The live host's advertising module, or null.
    static AdService* Ads();

    // `fn` as a callback that does nothing once `owner` (a screen, any engine object)
    // is gone: what screens hand to the advert operations.
    //   Utility::Ads_ShowVideo(Utility::Tied(this, [this] { Pay(); }));
    template <class T>
    static std::function<void()> Tied(T* owner, std::function<void()> fn) {
        return [ref = engine::Ref<T>(owner), fn = std::move(fn)] {
            if (ref && fn) fn();
        };
    }

    // Inspection
    std::size_t TimerCount() const { return listTimer_.size(); }
    std::size_t UpdateTimerCount() const { return listUpdateTimer_.size(); }

    float checkTime = 1;  // seconds between timer checks

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    float UnscaledNow() const;
    engine::Routine DelayRoutine(std::function<void()> action, float delay);

    std::map<std::int64_t, Multicast<void()>> listTimer_;
    std::map<float, UpdateTimer> listUpdateTimer_;
    float lastUpdateTimer_ = 0;
};

}  // namespace game
