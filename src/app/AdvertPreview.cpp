#include "app/AdvertPreview.h"

#include <memory>
#include <utility>

#include "client/Client.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "framework/json/Json.h"
#include "platform/NativeModule.h"

namespace game {

namespace {

// Frames between the end of start-up and the advert: the first screen's entrance.
constexpr int kSettleFrames = 20;

NativeCallback LogAnswer(const char* what) {
    return NativeCallback::Keyed(what, 0, [what](yondo::JPtr<yondo::JObject> answer) {
        engine::Log::Info("advert", std::string(what) + " " + answer->ToString());
    });
}

void Ask(const std::string& kind) {
    NativeModule* native = Client::FindModule<NativeModule>();
    if (!native) return;
    if (kind == "banner")
        native->ShowBannerAds("");
    else if (kind == "inter")
        native->ShowInterAds("", LogAnswer("interstitial start"), LogAnswer("interstitial finish"));
    else
        native->ShowVideoAds("", LogAnswer("video start"), LogAnswer("video finish"));
}

// Runs once a frame from the main-thread queue until start-up has ended, then
// counts the settling frames and asks.
void Wait(engine::Engine& engine, std::string kind, int frames) {
    if (Client::IsInited() && --frames <= 0) {
        Ask(kind);
        return;
    }
    engine.GetMainThreadQueue().Post([&engine, kind = std::move(kind), frames]() mutable {
        Wait(engine, std::move(kind), frames);
    });
}

}  // namespace

void PlayAdvertOnceStarted(engine::Engine& engine, std::string kind) {
    Wait(engine, std::move(kind), kSettleFrames + 1);
}

}  // namespace game
