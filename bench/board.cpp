// Building a full board (18 bottles, 64 balls) from the pools, as every next
// level and restart does, against building it with every object made anew;
// and one shuffle of that board.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "puzzle/BallManager.h"
#include "puzzle/BoardRow.h"
#include "puzzle/BottleManager.h"
#include "puzzle/CommandManager.h"
#include "puzzle/EffectManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Prepares a scene with the manager components, a board of three rows and one hand-made level, on
// which the benchmarks time building and shuffling. The constructor lays out no bottles or balls:
// each benchmark makes its own Board and calls Init on gm before its timed loop. gm holds a
// pointer to the levels member, so a Board has to stay where it was constructed.
struct Board {
    engine::Driver driver;
    game::LevelModule levels;
    Ref<game::GameManager> gm;
    Ref<GameObject> board;

    Board() {
        engine::Log::SetMinLevel(engine::LogLevel::Warning);
        engine::Scene& scene = driver.GetScene();
        Ref<GameObject> managers = scene.Create("Managers");
        managers->AddComponent<game::BallManager>();
        managers->AddComponent<game::BottleManager>();
        managers->AddComponent<game::EffectManager>();
        managers->AddComponent<game::CommandManager>();
        gm = managers->AddComponent<game::GameManager>();
        gm->SetLevels(&levels);
        board = scene.Create("Board");
        for (int i = 0; i < 3; ++i)
            scene.Create("Row" + std::to_string(i), board)->AddComponent<game::BoardRow>();
        // Sixteen colours' worth of balls in 16 bottles, two empty.
        game::LevelData data;
        data.ID = data.Level = 1;
        data.BottleCount = 18;
        data.EmptyBottleCount = 2;
        for (int b = 0; b < 16; ++b) {
            game::LevelInfo info;
            // Each bottle takes four consecutive colour numbers, wrapping from 12 back to 1:
            // bottle 0 gets 1, 2, 3, 4 and bottle 11 gets 12, 1, 2, 3.
            for (int s = 0; s < 4; ++s) info.InfoList.push_back(1 + (b + s) % 12);
            info.Amount = 4;
            data.InfoList.push_back(info);
        }
        levels.dicLevelDatas[1] = data;
        levels.MaxLevel = 1;
        // Selects the entry stored under key 1 above, so the key, the data's ID and this number
        // have to change together.
        levels.SetNowLevel(1);
    }
};

void BM_RebuildFromPools(benchmark::State& state) {
    Board b;
    b.gm->Init(b.board, false, true);
    for (auto _ : state) {
        b.gm->RestartGame();
        benchmark::DoNotOptimize(b.gm->ballsList.size());
    }
    state.counters["balls"] = static_cast<double>(b.gm->ballsList.size());
}
BENCHMARK(BM_RebuildFromPools)->Unit(benchmark::kMicrosecond);

void BM_BuildWithNewObjects(benchmark::State& state) {
    Board b;
    b.gm->Init(b.board, false, true);
    for (auto _ : state) {
        // Parked objects destroyed: every piece is instantiated again.
        b.gm->Init(b.board, false, true);
        state.PauseTiming();
        // The lists let go of their pieces before the pools are cleaned, and all of this runs with
        // the clock stopped so that only Init is timed.
        b.gm->bottlesList.clear();
        b.gm->ballsList.clear();
        game::BallManager::Ins()->GetPool()->Clean(true);
        game::BottleManager::Ins()->GetPool()->Clean(true);
        b.driver.Step();  // the destroyed objects are freed
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildWithNewObjects)->Unit(benchmark::kMicrosecond);

void BM_Shuffle(benchmark::State& state) {
    Board b;
    b.gm->Init(b.board, false, true);
    // Nothing resets the board between iterations, so each shuffle starts from the arrangement the
    // last one left.
    for (auto _ : state) benchmark::DoNotOptimize(b.gm->transformBall());
}
BENCHMARK(BM_Shuffle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
