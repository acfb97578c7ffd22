#pragma once
// The registry behind the bridge: one-shot callbacks waiting for the device's answer,
// by id, and the handlers of the device's named events.
//
// A callback is answered at most once, one frame after its answer reaches the main
// loop; an event reaches its handlers on the frame that takes it. Answers and
// events arrive here on the main loop only (AndroidDelegate brings them), so the
// registry has no lock. Callbacks and handlers built on a screen or another engine
// object (Delegate::Of, NativeCallbackOf) do nothing once that object is gone.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "client/Delegate.h"
#include "engine/core/Ref.h"
#include "framework/json/JCollection.h"

namespace engine {
class Component;
}

namespace game {

using NativeCallback = Delegate<void(yondo::JPtr<yondo::JObject>)>;

// A callback that runs `fn` only while `owner` (a screen, a component) lives.
template <class T>
NativeCallback NativeCallbackOf(T* owner, std::function<void(yondo::JPtr<yondo::JObject>)> fn) {
    return NativeCallback::Keyed(
        owner, 0, [ref = engine::Ref<T>(owner), fn = std::move(fn)](yondo::JPtr<yondo::JObject> o) {
            if (ref) fn(std::move(o));
        });
}

class NativeDelegate {
public:
    // Answers are delivered by routines on `runner` (the client host); once it is
    // gone, answers are dropped.
    explicit NativeDelegate(engine::Ref<engine::Component> runner = {}) : runner_(runner) {}
    void SetRunner(engine::Ref<engine::Component> runner) { runner_ = runner; }

    // Keeps `cb` under a new id and returns it (the first is 1); an empty `cb` gives
    // -1 and keeps nothing. Ids are never reused.
    std::int32_t WrapCallback(NativeCallback cb);
    // Takes the callback kept under `id`, if any, and calls it one frame later with
    // `content` read as a JSON object (an empty object when it is not one).
    void OnCallback(std::int32_t id, std::string_view content);
    // Adds a handler of `evt`; several combine.
    void RegisterEvent(std::string_view evt, NativeCallback cb);
    // Removes the handler equal to `cb` from a known event; the entry stays.
    void RemoveEvent(std::string_view evt, const NativeCallback& cb);
    // Calls the handlers of `evt` now with `content` read as a JSON object.
    void OnEvent(std::string_view evt, std::string_view content);

    // Event name to its handlers.
    std::map<std::string, Multicast<void(yondo::JPtr<yondo::JObject>)>, std::less<>> evtList;
    // Waiting callbacks by id.
    std::map<std::int32_t, NativeCallback> cbList;
    // The last id handed out.
    std::int32_t cbID = 0;

private:
    engine::Ref<engine::Component> runner_;
};

}  // namespace game
