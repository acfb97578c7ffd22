// The level list over the whole shipped catalogue, in the real game started
// headless: one frame while the list is flung (every frame scrolls it by a
// fast finger's speed, wrapping at the end, so cells are handed on and bound
// again all the time), against one frame of the same screen at rest. The
// counters give the frame as a share of a 60 Hz frame (pct_of_60Hz), the
// cells made and the cells the view needs at most (rows in view, a partial
// one at each edge, and one either side).
//
//   build/bench/bench/bench_level_list

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "app/Scenes.h"
#include "engine/driver/Driver.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/localization/LanguageEnum.h"
#include "framework/resources/JsonTemplateLoader.h"
#include "screens/LevelBoard.h"
#include "screens/MainBoard.h"

namespace {

// A finger's fling: 6000 canvas pixels a second.
constexpr float kFlingPerFrame = 6000.0f / 60.0f;

struct Game {
    std::unique_ptr<engine::Driver> driver;
    engine::Ref<engine::ScrollList> list;
    size_t needed = 0;

    Game() {
        yondo::JsonTemplateLoader::Register();
        yondo::LanguageChoice::SetCommandLine(yondo::LanguageEnum::en);
        engine::DriverOptions options;
        options.assetDir = TUBESORT_ASSET_DIR;
        driver = std::make_unique<engine::Driver>(std::move(options));
        game::RegisterScenes(driver->GetEngine());
        driver->LoadScene("Menu");
        driver->StepUntil([] { return static_cast<bool>(game::MainBoard::Ins()); }, 600);
        driver->Step(2);
        game::LevelBoard::Show();
        driver->Step(2);
        if (auto board = game::LevelBoard::Ins()) list = board->scrollerLevel;
        if (!list) return;
        const float view = engine::RectTransform::Compute(list->GetGameObject()).rect.height;
        const float stride = list->cellSize.y + list->spacing.y;
        needed = static_cast<size_t>(list->columns) *
                 (static_cast<size_t>(std::ceil(view / stride)) + 3);
    }
};

void Run(benchmark::State& state, bool fling) {
    Game game;
    if (!game.list) {
        state.SkipWithError("the level list did not open");
        return;
    }
    engine::ScrollList& list = *game.list;
    float offset = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (fling) {
            offset += kFlingPerFrame;
            if (offset > list.GetMaxOffset()) offset = 0;
            list.SetScrollOffset(offset);
        }
        game.driver->Step(1);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    state.counters["pct_of_60Hz"] =
        spent.count() / static_cast<double>(state.iterations()) * 60.0 * 100.0;
    state.counters["cells"] = static_cast<double>(list.GetCellCount());
    state.counters["cells_needed"] = static_cast<double>(game.needed);
    state.counters["levels"] = static_cast<double>(list.GetItemCount());
}

void BM_LevelListAtRest(benchmark::State& state) {
    Run(state, false);
}
void BM_LevelListFlung(benchmark::State& state) {
    Run(state, true);
}

}  // namespace

BENCHMARK(BM_LevelListAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelListFlung)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
