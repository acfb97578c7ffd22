/*
 * Keeps two registries with different lifetimes: an answer's callback leaves its map before it
 * runs, while event handlers stay until removed. The path of an answer goes from WrapCallback,
 * which gives the id, through OnCallback to a routine that waits a frame, while OnEvent calls its
 * handlers directly.
 */
#include "platform/NativeDelegate.h"

#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace game {

namespace {

// Both parameters are taken by value because the routine outlives the call that started it; a view
// of the text would dangle after the wait.
engine::Routine DeliverNextFrame(NativeCallback cb, std::string content) {
    co_await engine::NextFrame();
    cb(yondo::JObject::OptParse(content));
}

}  // namespace

std::int32_t NativeDelegate::WrapCallback(NativeCallback cb) {
    // Ids start at 1, so an answer to -1 finds no entry.
    if (!cb) return -1;
    if (cbID == std::numeric_limits<std::int32_t>::max()) {
        // Ids are never reused, so a run that used them all up passes no more.
        engine::Log::Error("native", "callback ids used up; the call goes without one");
        return -1;
    }
    ++cbID;
    cbList.emplace(cbID, std::move(cb));
    return cbID;
}

void NativeDelegate::OnCallback(std::int32_t id, std::string_view content) {
    auto found = cbList.find(id);
    if (found == cbList.end()) return;
    NativeCallback cb = std::move(found->second);
    // Erased before delivery, so a second answer with the same id finds nothing.
    cbList.erase(found);
    if (engine::Component* runner = runner_.Get())
        runner->StartRoutine(DeliverNextFrame(std::move(cb), std::string(content)));
}

void NativeDelegate::RegisterEvent(std::string_view evt, NativeCallback cb) {
    auto found = evtList.find(evt);
    if (found == evtList.end())
        found =
            evtList.emplace(std::string(evt), Multicast<void(yondo::JPtr<yondo::JObject>)>()).first;
    found->second.Add(std::move(cb));
}

void NativeDelegate::RemoveEvent(std::string_view evt, const NativeCallback& cb) {
    auto found = evtList.find(evt);
    if (found != evtList.end()) found->second.Remove(cb);
}

void NativeDelegate::OnEvent(std::string_view evt, std::string_view content) {
    auto found = evtList.find(evt);
    if (found == evtList.end() || found->second.Empty()) return;
    // Invoke calls a snapshot, so a handler may add or remove handlers meanwhile.
    found->second.Invoke(yondo::JObject::OptParse(content));
}

}  // namespace game
