// What the device side sends the game: an answer to a callback id or a named event,
// each with any text, arriving from the device's thread. Nothing may crash or leak;
// every answer reaches its callback at most once, one frame after its frame, always
// as a JSON object; an event reaches its handlers on its frame; ids and names no one
// waits for are dropped.
//
// Input: a list of messages, each one byte of kind (bit 0: event, else answer;
// bits 1-2: frames to step before it), one byte of id or name choice, and the rest
// of the message up to a 0 byte as the text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/driver/Driver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "framework/json/Json.h"
#include "platform/AndroidDelegate.h"
#include "platform/NativeDelegate.h"

using namespace game;
using fuzzsupport::Check;

namespace {

struct Host : engine::Component {};

const char* const kEvents[] = {"Config.Update", "IAP.Update", "IAP.Result", "User.Logout", "", "?"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One engine for the run: making one per input (data folder, preference
    // database, disk writer) would be most of the time spent.
    static engine::Driver& driver = []() -> engine::Driver& {
        fuzzsupport::QuietLog();
        static engine::Driver made;
        return made;
    }();
    engine::Ref<engine::GameObject> hostObject = driver.GetScene().Create("Host");
    engine::Ref<Host> host = hostObject->AddComponent<Host>();
    auto registry = std::make_shared<NativeDelegate>(host);
    auto listener =
        std::make_shared<AndroidDelegate>(driver.GetEngine().GetMainThreadQueue(), registry);

    // Four callbacks waiting and two handlers on each event but the last ones.
    std::vector<int> answered(5, 0);
    for (int i = 1; i <= 4; ++i) {
        const int id = registry->WrapCallback(
            NativeCallback::Keyed(&answered, i, [&answered, i](yondo::JPtr<yondo::JObject> o) {
                Check(o && o->Is(yondo::JType::Object));
                ++answered[i];
            }));
        Check(id == i);
    }
    int events = 0;
    for (int e = 0; e < 4; ++e)
        for (int k = 0; k < 2; ++k)
            registry->RegisterEvent(
                kEvents[e],
                NativeCallback::Keyed(&events, e * 2 + k, [&events](yondo::JPtr<yondo::JObject> o) {
                    Check(o && o->Is(yondo::JType::Object));
                    ++events;
                }));

    size_t at = 0;
    int expectedEvents = 0;
    while (at + 2 <= size) {
        const uint8_t kind = data[at];
        const uint8_t which = data[at + 1];
        at += 2;
        size_t end = at;
        while (end < size && data[end] != 0) ++end;
        std::string text(reinterpret_cast<const char*>(data + at), end - at);
        at = end + 1;

        driver.Step((kind >> 1) & 3);
        if (kind & 1) {
            const char* evt = kEvents[which % 6];
            listener->onEvent(evt, text);
            driver.Step(1);
            if (which % 6 < 4) expectedEvents += 2;
        } else {
            // Ids around the ones handed out, negative and unknown ones too.
            const int32_t id = static_cast<int32_t>(which) - 2;
            listener->onCallback(id, text);
        }
        Check(events == expectedEvents);
    }
    driver.Step(2);
    for (int i = 1; i <= 4; ++i) Check(answered[i] <= 1);
    Check(registry->cbList.size() + answered[1] + answered[2] + answered[3] + answered[4] == 4);

    listener->Detach();
    listener->onCallback(1, "{}");
    Check(driver.GetEngine().GetMainThreadQueue().GetPendingCount() == 0);
    driver.GetScene().Destroy(hostObject);
    driver.Step(1);
    return 0;
}
