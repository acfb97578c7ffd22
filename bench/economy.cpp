// What the economy costs a frame: GameModule::FrameUpdate while the time-limited
// offer runs (it reads two encrypted flags every frame), the coin getter the coin
// bar reads, and the gift bar's getter the win screen reads every frame; against
// one plain preference read measured in the same run.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameModules.h"
#include "client/Client.h"
#include "economy/GameModule.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Scene.h"

namespace {

// The real host on a headless engine with a temporary data folder.
struct Host {
    engine::Driver driver;
    engine::Ref<game::Client> host;

    Host() {
        engine::Log::SetMinLevel(engine::LogLevel::Warning);
        driver.GetEngine().RegisterScene("Menu", [this](engine::Scene& scene) {
            host = game::Client::Create(scene, game::AddGameModules);
            host->Init([](std::exception_ptr) {});
        });
        driver.LoadScene("Menu");
        driver.StepUntil([] { return game::Client::IsInited(); }, 60);
    }
    game::GameModule& Game() { return *host->GetModule<game::GameModule>(); }
};

void BM_PlainGetInt(benchmark::State& state) {
    Host h;
    engine::PlayerPrefs::SetInt("GoldNum", 300);
    for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("GoldNum", 0));
}
BENCHMARK(BM_PlainGetInt);

void BM_PlayerGold(benchmark::State& state) {
    Host h;
    for (auto _ : state) benchmark::DoNotOptimize(h.Game().PlayerGold());
}
BENCHMARK(BM_PlayerGold);

void BM_ProGressBarNum(benchmark::State& state) {
    Host h;
    for (auto _ : state) benchmark::DoNotOptimize(h.Game().ProGressBarNum());
}
BENCHMARK(BM_ProGressBarNum);

void BM_FrameUpdateOfferRunning(benchmark::State& state) {
    Host h;
    h.host->Config->SupportIAP = true;
    h.Game().SetIsFirstLimitShow(false);
    h.Game().SetTimeLimitGiftTime();
    for (auto _ : state) h.Game().FrameUpdate(1.0f / 60.0f);
}
BENCHMARK(BM_FrameUpdateOfferRunning);

void BM_FrameUpdateNoOffer(benchmark::State& state) {
    Host h;
    for (auto _ : state) h.Game().FrameUpdate(1.0f / 60.0f);
}
BENCHMARK(BM_FrameUpdateNoOffer);

}  // namespace

BENCHMARK_MAIN();
