/*
 * A single scene-independent component that drives the client from the engine's frame and pause
 * callbacks. Once the client is initialised, each frame first checks the timers and then ticks the
 * modules. One-shot timers are keyed by a local stamp and leave the map when due, while repeating
 * timers are keyed by their interval and stay until removed. The advertising calls look up the
 * module on the host each time and do nothing when there is none.
 */
#include "client/Utility.h"

#include <utility>
#include <vector>

#include "client/AdService.h"
#include "client/Client.h"
#include "client/SUtility.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"

namespace game {

namespace {

engine::Ref<Utility>& Instance() {
    static engine::Ref<Utility> instance;
    return instance;
}

}  // namespace

engine::Ref<Utility> Utility::Ins() {
    engine::Ref<Utility>& instance = Instance();
    if (instance) return instance;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return {};
    engine::Scene& scene = engine->GetScene();
    engine::Ref<engine::GameObject> object = scene.Create("Utility");
    scene.DontDestroyOnLoad(object);
    instance = object->AddComponent<Utility>();
    return instance;
}

void Utility::Awake() {
    // The first instance to wake keeps the slot; a later one does not replace it.
    if (!Instance()) Instance() = engine::Ref<Utility>(this);
}

void Utility::OnDestroy() {
    // Only the registered instance clears the slot, so destroying another one leaves Ins() intact.
    if (Instance() == engine::Ref<Utility>(this)) Instance().Reset();
}

float Utility::UnscaledNow() const {
    return static_cast<float>(GetEngine().GetTime().unscaledTime);
}

void Utility::Update() {
    if (!Client::IsInited()) return;
    UpdateTime();
    // The level countdown and whatever else the modules asked for.
    Client::Ins()->TickModules(GetEngine().GetTime().deltaTime);
}

void Utility::OnApplicationPause(bool paused) {
    engine::Ref<Client> host = Client::Ins();
    if (!host) return;
    // Modules hear it once started; on return the advertising module's handler reads
    // ExitTime (and clears it).
    if (host->Inited()) host->PauseModules(paused);
    // Written after the modules heard of the pause, and also when the host exists but has not
    // started yet.
    if (paused) ExitTime = SUtility::Stamp_NowDateTime();
}

AdService* Utility::Ads() {
    engine::Ref<Client> host = Client::Ins();
    if (!host) return nullptr;
    for (const auto& module : host->GetModules())
        if (auto* ads = dynamic_cast<AdService*>(module.get())) return ads;
    return nullptr;
}

// Without an advertising module neither callback runs, so the caller must not wait for finishCb.
void Utility::Ads_ShowVideo(std::function<void()> finishCb, std::string_view placement,
                            std::function<void()> startCb) {
    if (AdService* ads = Ads())
        ads->ShowRewardedVideo(std::move(finishCb), placement, std::move(startCb));
}

void Utility::ShowInter(std::string_view placement, std::function<void()> startCb,
                        std::function<void()> finishCb) {
    if (AdService* ads = Ads())
        ads->ShowInterstitial(placement, std::move(startCb), std::move(finishCb));
}

void Utility::Ads_ShowBanner() {
    if (AdService* ads = Ads()) ads->ShowPlayerBanner();
}

void Utility::Ads_HideBanner() {
    if (AdService* ads = Ads()) ads->HidePlayerBanner();
}

void Utility::Delay(std::function<void()> action, float delay) {
    StartRoutine(DelayRoutine(std::move(action), delay));
}

// The parameters are taken by value because the coroutine outlives the call to Delay; references
// would dangle during the wait.
engine::Routine Utility::DelayRoutine(std::function<void()> action, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (action) action();
}

void Utility::AddTimer(std::int64_t date, Action act) {
    // Callbacks for the same second share one entry and run in the order added. A date already
    // past is accepted and fires at the next check.
    listTimer_[date].Add(std::move(act));
}

void Utility::RemoveTimer(std::int64_t date, const Action& act) {
    auto it = listTimer_.find(date);
    if (it == listTimer_.end()) return;
    it->second.Remove(act);
    if (it->second.Empty()) listTimer_.erase(it);
}

void Utility::AddUpdateTimer(float time, Action act) {
    // Callbacks with the same interval share one lastUpdateTime, so one added later joins the
    // running cycle instead of starting its own. Removal needs the identical float value.
    listUpdateTimer_[time].func.Add(std::move(act));
}

void Utility::RemoveUpdateTimer(float time, const Action& act) {
    auto it = listUpdateTimer_.find(time);
    if (it == listUpdateTimer_.end()) return;
    it->second.func.Remove(act);
    if (it->second.func.Empty()) listUpdateTimer_.erase(it);
}

void Utility::CheckTimer() {
    const std::int64_t now = SUtility::Stamp_NowDateTime();
    std::vector<Multicast<void()>> due;
    // upper_bound includes the current second: at now = 100 the dates 90 and 100 are due and 101
    // stays.
    auto end = listTimer_.upper_bound(now);
    for (auto it = listTimer_.begin(); it != end; ++it) due.push_back(std::move(it->second));
    // Due entries leave the map before any callback runs, so callbacks may add or remove timers
    // freely. One they add for a past date waits for the next check, and removing one already
    // collected here no longer stops it.
    listTimer_.erase(listTimer_.begin(), end);
    for (const auto& callbacks : due) callbacks.Invoke();
}

void Utility::CheckUpdateTimer() {
    const float now = UnscaledNow();
    std::vector<Multicast<void()>> due;
    for (auto it = listUpdateTimer_.begin(); it != listUpdateTimer_.end();) {
        UpdateTimer& timer = it->second;
        if (timer.func.Empty()) {
            it = listUpdateTimer_.erase(it);
            continue;
        }
        // The comparison is strict: an interval of 5 last run at 10 is not due at exactly 15.
        // Restarting from now means a late check runs the callbacks once, without catching up on
        // missed intervals.
        if (now - timer.lastUpdateTime > it->first) {
            timer.lastUpdateTime = now;
            // Copied rather than moved, because the entry must keep its callbacks for the next
            // round.
            due.push_back(timer.func);
        }
        ++it;
    }
    for (const auto& callbacks : due) callbacks.Invoke();
}

void Utility::UpdateTime() {
    const float now = UnscaledNow();
    // Both kinds of timer are looked at only when more than checkTime real seconds have passed,
    // which limits how punctual they can be.
    if (now - lastUpdateTimer_ > checkTime) {
        lastUpdateTimer_ = now;
        CheckTimer();
        CheckUpdateTimer();
    }
}

}  // namespace game
