#pragma once
// The device side on the desktop: a stand-in for the Android half of the
// application, on a thread of its own. It answers the bridge's bootstrap and
// method-name questions with its own names and carries each function out as a
// desktop player would expect: pages open in the browser, notifications and
// analytics are logged, a scan is answered after a short delay, the store is the
// simulated store (SimulatedStore), the login answers that it is not available. Adverts are
// simulated on screen (DesktopDeviceScreen): a rewarded video or an interstitial over everything
// with its countdown and close button, a banner strip; vibration shakes the picture.
//
// A rewarded video answers its start when it shows and its finish when it goes:
// {"Status":true} only when it ran to its end, {"Status":false} when it was closed
// before (or the device or its screen went meanwhile). One advert at a time: a
// second one asked for while one is up finishes at once with "Status" false.
//
// A call waits while the device carries out its immediate part, as a call into
// the device would; answers come from the device's thread, during the call or
// later. What it does to the game (opening a page, quitting, its log lines) is
// handed to the main loop. It never builds JSON values on its thread: answers are
// texts.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/NativePeer.h"
#include "platform/SimulatedStore.h"

namespace engine {
class Engine;
}

namespace game {

class DesktopDevice : public NativePeer {
public:
    static constexpr const char* kLauncher = "com.tubesort.game.AppActivity";
    static constexpr const char* kBridgeClass = "com.tubesort.game.desktop.DesktopBridge";
    static constexpr const char* kListenerInterface =
        "com.tubesort.game.desktop.DesktopBridge$Listener";
    // The answer to whatever the desktop cannot do.
    static constexpr const char* kNotAvailable = R"({"Status":false,"Error":"not available"})";

    struct Options {
        // How long a scan takes.
        std::chrono::milliseconds scanDelay{1200};
        // What "isVideoAdsReady" answers; a video asked for anyway finishes at once
        // with "Status" false.
        bool videoReady = true;
        // A rewarded video's length, and an interstitial's wait before it may be
        // closed, in seconds of frame time.
        float videoSeconds = 5;
        float interSeconds = 3;
        // Every advert runs to its end and closes itself (a bot watching).
        bool autoWatchAdverts = false;
    };
    // The options of devices made without any (the command line's choices).
    // Main thread, before the game starts.
    static Options& DefaultOptions();

    // `engine` takes what the device does to the game on its main loop; it outlives
    // the device.
    explicit DesktopDevice(engine::Engine& engine) : DesktopDevice(engine, DefaultOptions()) {}
    DesktopDevice(engine::Engine& engine, Options options);
    // Stops the thread and takes its screen away; answers still waiting for their
    // time, and an advert that is up, are dropped.
    ~DesktopDevice() override;
    DesktopDevice(const DesktopDevice&) = delete;
    DesktopDevice& operator=(const DesktopDevice&) = delete;

    NativeValue CallStatic(std::string_view className, std::string_view method,
                           const NativeArgs& args) override;
    NativeValue Call(NativeObject target, std::string_view method, const NativeArgs& args) override;
    NativeObject NewProxy(std::string_view interfaceName,
                          std::shared_ptr<NativeInbound> inbound) override;

    // The device's method name for a function id, or empty (ids 7, 8, 9, unknown).
    static std::string MethodName(std::int32_t id);

    // The store behind "order", "restore", "checkSubscription" and "updatePrice";
    // what it owns is kept in the data folder, its prices come from "OfflineIAP".
    SimulatedStore& Store() { return store_; }

private:
    // The main-loop half: the screen and what it reports (DesktopDevice.cpp).
    class MainSide;
    struct Advert {
        std::int32_t start = -1;
        std::int32_t finish = -1;
    };

    // Runs `work` on the device thread and waits for its result (or its exception).
    NativeValue OnDevice(std::function<NativeValue()> work);
    // Runs `work` on the device thread, without waiting.
    void Post(std::function<void()> work);
    // Runs `work` on the device thread after `delay`.
    void Later(std::chrono::milliseconds delay, std::function<void()> work);
    void Loop();

    // On the device thread.
    NativeValue CarryOut(const std::string& method, const NativeArgs& args);
    void Answer(std::int32_t id, std::string content);
    void Raise(std::string evt, std::string content);
    // Hands a log line, or any other effect on the game, to the main loop.
    void Say(std::string line);
    void OnMain(std::function<void()> work);
    // Hands `work` to the main-loop half, if it is still there when the main loop runs.
    void OnScreen(std::function<void(MainSide&)> work);
    // The adverts, on the device thread.
    void ShowAdvert(bool video, std::int32_t start, std::int32_t finish);
    void AdvertShown();
    void AdvertClosed(bool watched);

    engine::Engine& engine_;
    Options options_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> timers_;
    bool stopping_ = false;

    // Device thread only.
    std::map<std::uint64_t, std::shared_ptr<NativeInbound>> proxies_;
    std::shared_ptr<NativeInbound> listener_;
    std::uint64_t nextHandle_ = 2;  // 1 is the bridge instance
    SimulatedStore store_;
    std::optional<Advert> advert_;  // the one on screen

    // Main thread only; the device thread keeps a weak handle, made before it starts.
    std::shared_ptr<MainSide> main_;
    const std::weak_ptr<MainSide> mainHandle_;

    std::thread thread_;
};

}  // namespace game
