#include "platform/DesktopDevice.h"

#include <sys/utsname.h>

#include <array>
#include <future>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "platform/DesktopDeviceScreen.h"
#include "puzzle/GameManager.h"

namespace game {

namespace {

constexpr NativeObject kBridge{1};

// The device's own names, by function id.
constexpr std::array<const char*, 49> kMethods = {
    "instance",
    "setListener",
    "logEvent",
    "channel",
    "packageType",
    "deviceId",
    "deviceInfo",
    nullptr,
    nullptr,
    nullptr,
    "start",
    "signIn",
    "signOut",
    "buy",
    "restorePurchases",
    "accountPage",
    "exit",
    "openPage",
    "rateApp",
    "moreApps",
    "adsInit",
    "videoReady",
    "playVideo",
    "playInterstitial",
    "bannerShow",
    "bannerHide",
    "nativeShow",
    "nativeHide",
    "floatShow",
    "floatHide",
    "boardsInit",
    "boardShow",
    "boardReport",
    "shareText",
    "vibrate",
    "snsConnect",
    "notifyAt",
    "notifyClear",
    "pricesUpdate",
    "toHome",
    "subscriptionCheck",
    "boxShow",
    "boxHide",
    "scan",
    "photoSave",
    "cloudCheck",
    "cloudUpload",
    "cloudDownload",
    "adsConfig",
};

// Argument `index` of `method` as type T; a call of another shape has no method to go to.
template <class T>
const T& Arg(const std::string& method, const NativeArgs& args, std::size_t index) {
    if (index < args.size())
        if (const T* value = std::get_if<T>(&args[index])) return *value;
    throw NativeException("desktop device: " + method + ": argument " + std::to_string(index) +
                          " missing or of another type");
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

std::string DeviceInfoText() {
    utsname name{};
    std::string system = "unknown";
    std::string machine = "unknown";
    if (uname(&name) == 0) {
        system = std::string(name.sysname) + " " + name.release;
        machine = name.machine;
    }
    return "{\"Model\":\"desktop\",\"OS\":" + Quoted(system) + ",\"CPU\":" + Quoted(machine) + "}";
}

// The bridge function of a store method of the device, or empty.
std::string_view StoreFunction(std::string_view method) {
    for (const auto& [id, function] : {std::pair<std::int32_t, std::string_view>{13, "order"},
                                       {14, "restore"},
                                       {40, "checkSubscription"},
                                       {38, "updatePrice"}})
        if (method == kMethods[id]) return function;
    return {};
}

std::filesystem::path OwnedFile(engine::Engine& engine) {
    const engine::Application& app = engine.GetApplication();
    if (!app.IsDataDirWritable()) return {};
    return app.GetPersistentDataPath() / "SimulatedStore.txt";
}

std::map<std::string, std::string> StorePrices(engine::Engine& engine) {
    engine::Resources& resources = engine.GetResources();
    if (!resources.Exists("OfflineIAP")) return {};
    return SimulatedStore::PricesOf(resources.LoadText("OfflineIAP").value_or(""));
}

constexpr const char* kWatched = R"({"Status":true})";
constexpr const char* kNotWatched = R"({"Status":false})";

// A screen shake for a vibration: long enough to see, short enough not to annoy.
constexpr float kShakeSeconds = 0.2f;
constexpr float kShakePixels = 6;

}  // namespace

// ---------------------------------------------------------------- the main-loop half

// Owns the device's screen, made in the running scene when first needed (and
// again when a scene load took it). Lives on the main thread: the device thread
// reaches it only through tasks on the main-thread queue that hold it weakly.
class DesktopDevice::MainSide {
public:
    MainSide(engine::Engine& engine, DesktopDevice& device) : engine_(engine), device_(device) {}
    ~MainSide() {
        // The screen goes with the device; an advert on it reports to no one.
        if (screen_)
            engine_.GetScene().Destroy(engine::Ref<engine::GameObject>(&screen_->GetGameObject()));
    }
    MainSide(const MainSide&) = delete;
    MainSide& operator=(const MainSide&) = delete;

    engine::Ref<DesktopDeviceScreen> Screen() {
        if (!screen_) screen_ = DesktopDeviceScreen::Create(engine_);
        return screen_;
    }

    void ShowAdvert(std::weak_ptr<MainSide> self, DesktopAdvert advert) {
        const bool video = advert.kind == DesktopAdvertKind::Video;
        advert.onShown = [self] {
            if (auto side = self.lock())
                side->device_.Post([d = &side->device_] { d->AdvertShown(); });
        };
        advert.onClosed = [self, video](bool watched) {
            auto side = self.lock();
            if (!side) return;  // the device has gone
            engine::Log::Info("device", std::string(video ? "video" : "interstitial") +
                                            (watched ? ": watched to the end" : ": closed early"));
            side->device_.Post([d = &side->device_, watched] { d->AdvertClosed(watched); });
        };
        engine::Ref<DesktopDeviceScreen> screen = Screen();
        if (!screen || !screen->ShowAdvert(std::move(advert))) {
            // No scene to show it in: the advert never ran.
            device_.Post([d = &device_] { d->AdvertClosed(false); });
        }
    }

    void SetBanner(bool shown) {
        engine::Ref<DesktopDeviceScreen> screen = shown ? Screen() : screen_;
        if (!screen || screen->IsBannerShown() == shown) return;
        screen->SetBanner(shown);
        engine::Log::Info("device", shown ? "banner shown" : "banner hidden");
    }

    void Shake() {
        // The player turned vibration off: the screen keeps still too.
        if (!GameManager::IsVibrate()) return;
        if (engine::Ref<DesktopDeviceScreen> screen = Screen())
            screen->Shake(kShakeSeconds, kShakePixels);
    }

private:
    engine::Engine& engine_;
    DesktopDevice& device_;
    engine::Ref<DesktopDeviceScreen> screen_;
};

DesktopDevice::Options& DesktopDevice::DefaultOptions() {
    static Options options;
    return options;
}

DesktopDevice::DesktopDevice(engine::Engine& engine, Options options)
    : engine_(engine),
      options_(options),
      store_({[this](std::int32_t id, std::string content) { Answer(id, std::move(content)); },
              [this](std::string evt, std::string content) {
                  Raise(std::move(evt), std::move(content));
              },
              [this](std::string line) { Say(std::move(line)); }},
             OwnedFile(engine)),
      main_(std::make_shared<MainSide>(engine, *this)),
      mainHandle_(main_),
      thread_([this] { Loop(); }) {
    store_.SetPrices(StorePrices(engine));
}

DesktopDevice::~DesktopDevice() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    // After the thread: nothing can hand the main side more work now.
    main_.reset();
}

std::string DesktopDevice::MethodName(std::int32_t id) {
    if (id < 0 || id >= static_cast<std::int32_t>(kMethods.size()) || !kMethods[id]) return {};
    return kMethods[id];
}

// ---------------------------------------------------------------- the thread

NativeValue DesktopDevice::OnDevice(std::function<NativeValue()> work) {
    auto task = std::make_shared<std::packaged_task<NativeValue()>>(std::move(work));
    std::future<NativeValue> result = task->get_future();
    Post([task] { (*task)(); });
    return result.get();
}

void DesktopDevice::Post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(work));
    }
    wake_.notify_all();
}

void DesktopDevice::Later(std::chrono::milliseconds delay, std::function<void()> work) {
    // Device thread only, so the loop sees the new timer on its next turn.
    std::lock_guard lock(mutex_);
    timers_.emplace(std::chrono::steady_clock::now() + delay, std::move(work));
}

void DesktopDevice::Loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!tasks_.empty()) {
            std::function<void()> task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
            lock.lock();
            continue;
        }
        if (!timers_.empty() && timers_.begin()->first <= std::chrono::steady_clock::now()) {
            std::function<void()> due = std::move(timers_.begin()->second);
            timers_.erase(timers_.begin());
            lock.unlock();
            due();
            lock.lock();
            continue;
        }
        if (timers_.empty())
            wake_.wait(lock);
        else
            wake_.wait_until(lock, timers_.begin()->first);
    }
}

void DesktopDevice::Answer(std::int32_t id, std::string content) {
    if (id >= 0 && listener_) listener_->onCallback(id, std::move(content));
}

void DesktopDevice::Raise(std::string evt, std::string content) {
    if (listener_) listener_->onEvent(std::move(evt), std::move(content));
}

void DesktopDevice::Say(std::string line) {
    OnMain([line = std::move(line)] { engine::Log::Info("device", line); });
}

void DesktopDevice::OnMain(std::function<void()> work) {
    engine_.GetMainThreadQueue().Post(std::move(work));
}

void DesktopDevice::OnScreen(std::function<void(MainSide&)> work) {
    OnMain([side = mainHandle_, work = std::move(work)] {
        if (std::shared_ptr<MainSide> main = side.lock()) work(*main);
    });
}

// ---------------------------------------------------------------- adverts

void DesktopDevice::ShowAdvert(bool video, std::int32_t start, std::int32_t finish) {
    if (video && !options_.videoReady) {
        Answer(finish, R"({"Status":false,"Error":"no video ready"})");
        return;
    }
    if (advert_) {
        Answer(finish, R"({"Status":false,"Error":"an advert is already showing"})");
        return;
    }
    advert_ = Advert{start, finish};
    DesktopAdvert advert;
    advert.kind = video ? DesktopAdvertKind::Video : DesktopAdvertKind::Interstitial;
    advert.seconds = video ? options_.videoSeconds : options_.interSeconds;
    advert.autoClose = options_.autoWatchAdverts;
    OnScreen([side = mainHandle_, advert = std::move(advert)](MainSide& main) mutable {
        main.ShowAdvert(side, std::move(advert));
    });
}

void DesktopDevice::AdvertShown() {
    if (advert_) Answer(advert_->start, "{}");
}

void DesktopDevice::AdvertClosed(bool watched) {
    if (!advert_) return;
    const std::int32_t finish = advert_->finish;
    advert_.reset();
    Answer(finish, watched ? kWatched : kNotWatched);
}

// ---------------------------------------------------------------- calls

NativeValue DesktopDevice::CallStatic(std::string_view className, std::string_view method,
                                      const NativeArgs& args) {
    return OnDevice([className = std::string(className), method = std::string(method),
                     args]() -> NativeValue {
        if (className == kLauncher && method == "loadAll") return {};
        if (className == kLauncher && method == "getV" && Arg<std::int32_t>(method, args, 0) == 2)
            return std::string(kBridgeClass);
        if (className == kBridgeClass) {
            if (method == "getV" && Arg<std::int32_t>(method, args, 0) == 3)
                return std::string(kListenerInterface);
            if (method == "getFunc") {
                std::string name = MethodName(Arg<std::int32_t>(method, args, 0));
                if (name.empty()) return {};  // null
                return name;
            }
            if (method == MethodName(0)) return kBridge;
        }
        throw NativeException("desktop device: no static method " + className + "." + method);
    });
}

NativeObject DesktopDevice::NewProxy(std::string_view interfaceName,
                                     std::shared_ptr<NativeInbound> inbound) {
    NativeValue made = OnDevice([this, interfaceName = std::string(interfaceName),
                                 inbound = std::move(inbound)]() -> NativeValue {
        if (interfaceName != kListenerInterface)
            throw NativeException("desktop device: no interface " + interfaceName);
        const std::uint64_t handle = nextHandle_++;
        proxies_[handle] = inbound;
        return NativeObject{handle};
    });
    return std::get<NativeObject>(made);
}

NativeValue DesktopDevice::Call(NativeObject target, std::string_view method,
                                const NativeArgs& args) {
    if (std::string_view function = StoreFunction(method); !function.empty() && target == kBridge) {
        // The store's requests are read here, where JSON may be parsed.
        return OnDevice([this, request = SimulatedStore::Read(function, args)]() -> NativeValue {
            store_.CarryOut(request);
            return {};
        });
    }
    return OnDevice([this, target, method = std::string(method), args]() -> NativeValue {
        if (!(target == kBridge))
            throw NativeException("desktop device: " + method + " on an unknown object");
        return CarryOut(method, args);
    });
}

NativeValue DesktopDevice::CarryOut(const std::string& m, const NativeArgs& a) {
    using Text = std::string;
    using Int = std::int32_t;
    auto is = [&m](std::int32_t id) { return m == MethodName(id); };

    if (is(1)) {  // setCallback
        auto found = proxies_.find(Arg<NativeObject>(m, a, 0).handle);
        if (found == proxies_.end()) throw NativeException("desktop device: unknown listener");
        listener_ = found->second;
        return {};
    }
    if (is(2)) {  // reportEvent
        std::string line = "event " + Arg<Text>(m, a, 0);
        for (const NativeParam& p : Arg<NativeParams>(m, a, 1))
            line += " " + p.key + "=" + (p.number ? p.text : Quoted(p.text));
        Say(line);
        return {};
    }
    if (is(3)) return Text("desktop");   // getChannelName
    if (is(4)) return Text("desktop");   // getPkgType
    if (is(5)) return Text();            // getDeviceID: the platform's id serves
    if (is(6)) return DeviceInfoText();  // getDeviceInfo
    if (is(10)) {                        // init
        Answer(Arg<Int>(m, a, 0), "{\"Config\":{}}");
        return {};
    }
    if (is(11) || is(35)) {  // login, connectSNS
        Answer(Arg<Int>(m, a, 1), kNotAvailable);
        return {};
    }
    if (is(12)) {  // logout
        Raise("User.Logout", "{}");
        return {};
    }
    if (is(15) || is(18) || is(19) || is(20) || is(27) || is(29) || is(30) || is(39) || is(42)) {
        Say(m + ": not on the desktop");
        return {};
    }
    if (is(16)) {  // quit
        OnMain([engine = &engine_] { engine->GetApplication().Quit(); });
        return {};
    }
    if (is(17)) {  // openWebView
        OnMain([engine = &engine_, url = Arg<Text>(m, a, 0)] {
            engine->GetApplication().OpenURL(url);
        });
        return {};
    }
    if (is(21)) {  // isVideoAdsReady
        Arg<Text>(m, a, 0);
        return options_.videoReady;
    }
    if (is(22) || is(23)) {  // showVideoAds, showInterAds
        Arg<Text>(m, a, 0);
        ShowAdvert(is(22), Arg<Int>(m, a, 1), Arg<Int>(m, a, 2));
        return {};
    }
    if (is(24) || is(25)) {  // showBannerAds, hideBannerAds
        const bool show = is(24);
        if (show) Arg<Text>(m, a, 0);
        OnScreen([show](MainSide& main) { main.SetBanner(show); });
        return {};
    }
    if (is(31) || is(48)) {  // leaderboard, advert settings
        Say(m + " " + Arg<Text>(m, a, 0) + ": not on the desktop");
        return {};
    }
    if (is(26) || is(28) || is(41)) {  // native, float and box adverts
        Say(m + " " + Arg<Text>(m, a, 0) + " at " + Arg<Text>(m, a, 1) + ": not on the desktop");
        return {};
    }
    if (is(32)) {  // reportLeaderboard
        Say("leaderboard " + Arg<Text>(m, a, 0) + " score " + Arg<Text>(m, a, 1));
        return {};
    }
    if (is(33)) {  // share
        Say("share " + Quoted(Arg<Text>(m, a, 0)) + " picture " + Quoted(Arg<Text>(m, a, 1)) +
            " link " + Arg<Text>(m, a, 2));
        return {};
    }
    if (is(34)) {  // vibrator: a short shake of the screen
        Say("vibrate " + std::to_string(Arg<Int>(m, a, 0)) + " ms at amplitude " +
            std::to_string(Arg<Int>(m, a, 1)) + ": a short shake");
        OnScreen([](MainSide& main) { main.Shake(); });
        return {};
    }
    if (is(36)) {  // localNotification
        Say("notification " + Quoted(Arg<Text>(m, a, 0)) + " " + Quoted(Arg<Text>(m, a, 1)) +
            " at " + std::to_string(Arg<std::int64_t>(m, a, 2)) +
            (Arg<bool>(m, a, 3) ? ", every day" : ", once"));
        return {};
    }
    if (is(37)) {  // cleanNotification
        Say("notifications cleared");
        return {};
    }
    if (is(43)) {  // cameraScan: someone points the camera for a moment
        const Int id = Arg<Int>(m, a, 0);
        Later(options_.scanDelay,
              [this, id] { Answer(id, R"({"Status":true,"Result":"desktop"})"); });
        return {};
    }
    if (is(44)) {  // savePhoto
        Arg<Text>(m, a, 1);
        Arg<NativeBytes>(m, a, 2);
        Answer(Arg<Int>(m, a, 0), kNotAvailable);
        return {};
    }
    if (is(45) || is(46) || is(47)) {  // cloud archives
        Arg<Text>(m, a, 0);
        Answer(Arg<Int>(m, a, 1), kNotAvailable);
        return {};
    }
    throw NativeException("desktop device: no method " + m);
}

}  // namespace game
