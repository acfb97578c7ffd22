#pragma once
// The device side on the desktop: a stand-in for the Android half of the
// application, on a thread of its own. It answers the bridge's bootstrap and
// method-name questions with its own names and carries each function out as a
// desktop player would expect: pages open in the browser, notifications,
// vibration and analytics are logged, a scan is answered after a short delay, the
// store is the simulated store (SimulatedStore), and the login and the adverts
// answer that they are not available.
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
    };

    // `engine` takes what the device does to the game on its main loop; it outlives
    // the device.
    explicit DesktopDevice(engine::Engine& engine) : DesktopDevice(engine, Options{}) {}
    DesktopDevice(engine::Engine& engine, Options options);
    // Stops the thread; answers still waiting for their time are dropped.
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
    // Runs `work` on the device thread and waits for its result (or its exception).
    NativeValue OnDevice(std::function<NativeValue()> work);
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

    std::thread thread_;
};

}  // namespace game
