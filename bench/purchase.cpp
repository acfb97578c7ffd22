// Cost of granting a purchase as it is made: goods into the wallet, the save,
// then waiting until all of it is on disk (so a kill after the success tip loses
// nothing), against a save of the same host waited for, measured in the same run.
// The grant runs on the frame that shows the tip, so its time is that frame's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "client/Client.h"
#include "client/EventModule.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/scene/Scene.h"
#include "framework/json/Json.h"
#include "platform/IAPModule.h"
#include "platform/NativeModule.h"

namespace {

// The purchase modules on the desktop device, in a temporary data folder.
struct Host {
    engine::LogCapture quiet;
    engine::Driver driver;
    engine::Ref<game::Client> host;
    game::IAPModule* iap = nullptr;

    Host() {
        driver.GetEngine().RegisterScene("Menu", [this](engine::Scene& scene) {
            host = game::Client::Create(scene, [this](game::Client& h) {
                h.AddModule<game::NativeModule>();
                h.AddModule<game::EventModule>();
                iap = &h.AddModule<game::IAPModule>();
                h.AddModule<game::PlayerModule>();
                h.AddModule<game::GameModule>();
            });
            host->Init([](std::exception_ptr) {});
        });
        driver.LoadScene("Menu");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!game::Client::IsInited() && std::chrono::steady_clock::now() < end) {
            driver.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        driver.Step(30);
    }
    game::GameModule& Game() { return *host->GetModule<game::GameModule>(); }
};

void BM_GrantFlushed(benchmark::State& state) {
    Host h;
    const yondo::JPtr<yondo::JArray> goods = yondo::JArray::Parse("[[1001,500],[2000,5]]");
    for (auto _ : state) h.iap->UpdateResults(goods, false);
    if (!game::Client::IsInited()) state.SkipWithError("the host did not start");
}
BENCHMARK(BM_GrantFlushed)->Unit(benchmark::kMillisecond);

// A save waited for, as going to the background does: the part of a grant the
// disk costs.
void BM_SaveFlushed(benchmark::State& state) {
    Host h;
    for (auto _ : state) {
        h.host->SaveData();
        h.host->Flush();
    }
    if (!game::Client::IsInited()) state.SkipWithError("the host did not start");
}
BENCHMARK(BM_SaveFlushed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
