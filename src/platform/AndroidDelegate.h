#pragma once
// The game's listener on the device side: the device calls onCallback and onEvent
// from a thread of its own, and each call is handed to the main loop (the engine's
// MainThreadQueue), where it reaches the registry. Once detached (the bridge is
// going), calls are dropped; so is one that reaches the main loop after the
// registry has gone.

#include <memory>
#include <mutex>
#include <string>

#include "platform/NativePeer.h"

namespace engine {
class MainThreadQueue;
}

namespace game {

class NativeDelegate;

class AndroidDelegate : public NativeInbound {
public:
    AndroidDelegate(engine::MainThreadQueue& queue, std::weak_ptr<NativeDelegate> registry);

    // Any thread.
    void onCallback(std::int32_t id, std::string content) override;
    void onEvent(std::string evt, std::string content) override;

    // No more calls reach the main loop after this returns.
    void Detach();

private:
    std::mutex mutex_;
    engine::MainThreadQueue* queue_;
    std::weak_ptr<NativeDelegate> registry_;
};

}  // namespace game
