// The frame that wins a level: the win sequence raises the unlocked level and
// the economy's counters in the encrypted preferences and saves the document.
// Every flush is slowed to what phone storage takes (50 ms), and the longest
// main-loop stretch from the first tap to that frame is what counts: with the
// disk writer in the background, against every write finished before the call
// that made it returns (as the game did before).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameModules.h"
#include "client/Client.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DiskFaults.h"
#include "puzzle/BallManager.h"
#include "puzzle/BoardRow.h"
#include "puzzle/Bottle.h"
#include "puzzle/BottleManager.h"
#include "puzzle/CommandManager.h"
#include "puzzle/EffectManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"
#include "screens/EconomyBoardServices.h"
#include "solver/Solver.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Ref;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kSlowFlush = std::chrono::milliseconds(50);

struct WinServices : game::EconomyBoardServices {
    void ShowWinDialog(int stars) override {
        EconomyBoardServices::ShowWinDialog(stars);
        won = true;
    }
    bool won = false;
};

fs::path ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tubesort-bench-win-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

engine::DriverOptions Options(const fs::path& folder, bool background) {
    engine::DriverOptions options;
    options.dataDir = folder / "data";
    options.backgroundWrites = background;
    return options;
}

// The real game data and host on a data folder of its own, and a board.
struct Game {
    explicit Game(bool background) : folder(ScratchFolder()), driver(Options(folder, background)) {
        engine::Log::SetMinLevel(engine::LogLevel::Error);
        engine::Scene& scene = driver.GetScene();
        Ref<game::Client> host = game::Client::Create(scene, game::AddGameModules);
        host->Init([](std::exception_ptr) {});
        driver.StepUntil([] { return game::Client::IsInited(); }, 120);
        Ref<GameObject> managers = scene.Create("Managers");
        managers->AddComponent<game::BallManager>();
        managers->AddComponent<game::BottleManager>();
        managers->AddComponent<game::EffectManager>();
        managers->AddComponent<game::CommandManager>();
        gm = managers->AddComponent<game::GameManager>();
        auto owned = std::make_unique<WinServices>();
        services = owned.get();
        gm->SetServices(std::move(owned));
        board = scene.Create("Board");
        for (int i = 0; i < 3; ++i)
            scene.Create("Row" + std::to_string(i + 1), board)->AddComponent<game::BoardRow>();
    }
    ~Game() {
        engine::DiskFaults::SetSyncDelay({});
        game::Client::Ins()->Flush();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Plays level 1 to its win; the longest stretch the main loop spent in one
    // piece (a tap, or a frame) from the first tap to the frame of the win.
    Clock::duration PlayOnce() {
        game::LevelModule* levels = gm->GetLevels();
        levels->SetNowLevel(1);
        gm->Init(board, false, false);
        levels->IsLevelStart = true;
        services->won = false;
        std::vector<std::vector<int>> lists;
        for (const Ref<game::Bottle>& b : gm->bottlesList) {
            std::vector<int> colours;
            for (const auto& ball : b->thisBallsStack) colours.push_back(ball->ColorNum());
            lists.push_back(colours);
        }
        const game::solver::SolveResult solution = game::solver::SolveLevel(lists, 0, {});
        game::Client::Ins()->Flush();  // nothing of the set-up is left to write

        Clock::duration longest{};
        auto timed = [&](auto&& piece) {
            const auto start = Clock::now();
            piece();
            longest = std::max(longest, Clock::now() - start);
        };
        for (const game::solver::Move& move : solution.moves) {
            timed([&] {
                Tap(move.from);
                Tap(move.to);
            });
            timed([&] { driver.Step(); });
        }
        for (int f = 0; f < 300 && !services->won; ++f) timed([&] { driver.Step(); });
        if (!services->won) longest = std::chrono::hours(1);  // shows in the figures
        return longest;
    }

    void Tap(int index) {
        Ref<game::Bottle> bottle = gm->bottlesList.at(static_cast<size_t>(index));
        driver.GetEngine().GetInput().Tap(Ref<GameObject>(&bottle->GetGameObject()));
    }

    fs::path folder;
    engine::Driver driver;
    Ref<game::GameManager> gm;
    Ref<GameObject> board;
    WinServices* services = nullptr;
};

void BM_WinFrame(benchmark::State& state) {
    const bool background = state.range(0) != 0;
    Game game(background);
    engine::DiskFaults::SetSyncDelay(kSlowFlush);
    for (auto _ : state) {
        const auto longest = game.PlayOnce();
        state.SetIterationTime(std::chrono::duration<double>(longest).count());
    }
    state.SetLabel(background ? "disk writer" : "writes on the main loop");
}
BENCHMARK(BM_WinFrame)
    ->ArgName("background")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
