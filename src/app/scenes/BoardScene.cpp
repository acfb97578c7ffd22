#include "app/scenes/BoardScene.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/Client.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "puzzle/BallManager.h"
#include "puzzle/BoardRow.h"
#include "puzzle/CommandManager.h"
#include "puzzle/EffectManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"
#include "puzzle/solver/Solver.h"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {

struct Autoplay {
    bool on = false;
    int first = 1;
    int last = 1;
    int failures = 0;
    int played = 0;
};

Autoplay& AutoplayState() {
    static Autoplay state;
    return state;
}

// The board alone has no result screen: the stars it would show are kept, and
// the next level follows a moment later.
class BoardSceneServices : public BoardServices {
public:
    void ShowWinDialog(int stars) override {
        lastStars = stars;
        won = true;
    }
    int lastStars = 0;
    bool won = false;
};

class BoardSceneDriver : public engine::Component {
public:
    Ref<GameObject> board;

protected:
    void Start() override {
        Ref<Client> host = Client::Ins();
        if (!host) host = Client::Create(GetScene());
        if (!host->Inited()) host->Init([](std::exception_ptr) {});
        gm_ = GetComponent<GameManager>();
        auto services = std::make_unique<BoardSceneServices>();
        services_ = services.get();
        gm_->SetServices(std::move(services));
        if (AutoplayState().on) StartRoutine(Autoplay());
    }

    void Update() override {
        if (AutoplayState().on || !gm_ || !Client::IsInited()) return;
        if (!built_) {
            built_ = gm_->Init(board, false, false);
            if (!built_) engine::Log::Error("board", "the current level cannot be built");
            return;
        }
        if (services_->won) {
            services_->won = false;
            engine::Log::Info("board", "level " + std::to_string(gm_->Levels()->NowLevel()) +
                                           " won with " + std::to_string(services_->lastStars) +
                                           " stars");
            StartRoutine(NextLevelSoon());
        }
    }

private:
    engine::Routine NextLevelSoon() {
        co_await engine::WaitForSeconds(1.0f);
        if (gm_) gm_->LoadNextLevel();
    }

    // Taps one bottle through the engine's input, as a player would.
    bool TapBottle(int index) {
        if (index < 0 || index >= static_cast<int>(gm_->bottlesList.size())) return false;
        Ref<Bottle> bottle = gm_->bottlesList[static_cast<size_t>(index)];
        return bottle && GetEngine().GetInput().Tap(Ref<GameObject>(&bottle->GetGameObject()));
    }

    engine::Routine Autoplay() {
        ::game::Autoplay& state = AutoplayState();
        co_await engine::WaitUntil([] {
            return Client::IsInited() || (Client::Ins() && !Client::Ins()->StartupError().empty());
        });
        LevelModule* levels = gm_->Levels();
        if (!levels || !Client::IsInited()) {
            std::fprintf(stderr, "autoplay: the level catalogue did not start\n");
            state.failures = 1;
            GetEngine().Quit();
            co_return;
        }
        for (int level = state.first; level <= state.last; ++level) {
            ++state.played;
            if (!levels->GetLevelData(level)) {
                std::printf("level %d: no such level\n", level);
                ++state.failures;
                continue;
            }
            levels->SetNowLevel(level);
            services_->won = false;
            if (!gm_->Init(board, false, false)) {
                std::printf("level %d: cannot be built\n", level);
                ++state.failures;
                continue;
            }
            // The solver sees the board in its bottle order, empty ones as {}.
            std::vector<std::vector<int>> lists;
            for (const Ref<Bottle>& b : gm_->bottlesList) {
                std::vector<int> colours;
                for (const Ref<Ball>& ball : b->thisBallsStack) colours.push_back(ball->ColorNum());
                lists.push_back(colours);
            }
            const solver::SolveResult solution = solver::SolveLevel(lists, 0, {});
            if (!solution.Solved()) {
                std::printf("level %d: no solution found\n", level);
                ++state.failures;
                continue;
            }
            int moves = 0;
            bool tapsOk = true;
            for (const solver::Move& move : solution.moves) {
                tapsOk = TapBottle(move.from) && TapBottle(move.to);
                if (!tapsOk) break;
                ++moves;
                co_await engine::NextFrame();
            }
            const int waitFrames = 180;
            for (int f = 0; f < waitFrames && !services_->won; ++f) co_await engine::NextFrame();
            if (tapsOk && services_->won) {
                std::printf("level %d: won in %d moves, %d stars\n", level, moves,
                            services_->lastStars);
            } else {
                std::printf("level %d: not won after %d moves\n", level, moves);
                ++state.failures;
            }
            std::fflush(stdout);
        }
        state.on = false;
        GetEngine().Quit();
    }

    Ref<GameManager> gm_;
    BoardSceneServices* services_ = nullptr;  // owned by the controller
    bool built_ = false;
};

void BuildBoardScene(engine::Scene& scene) {
    Ref<GameObject> wallpaper = scene.Create("WallPaper");
    auto picture = wallpaper->AddComponent<engine::SpriteRenderer>();
    picture->SetSortingOrder(-100);
    picture->SetRaycastTarget(false);
    picture->SetSize({7.2f, 12.8f});
    picture->SetSprite(scene.GetEngine().GetGraphics().GetSprites().FindTexture(
        "Style_WallPaper/Style1_WallPaper"));

    // The play screen's board transform: three row containers that space their bottles.
    Ref<GameObject> board = scene.Create("Board");
    board->SetLocalPosition({0, 0.1f, 0});
    for (int i = 0; i < GameManager::ROWS; ++i) {
        Ref<GameObject> row = scene.Create("Row" + std::to_string(i + 1), board);
        row->AddComponent<BoardRow>();
        row->SetActive(false);
    }

    Ref<GameObject> managers = scene.Create("GameManager");
    managers->AddComponent<BallManager>();
    managers->AddComponent<BottleManager>();
    managers->AddComponent<EffectManager>();
    managers->AddComponent<CommandManager>();
    managers->AddComponent<GameManager>();
    managers->AddComponent<BoardSceneDriver>()->board = board;
}

}  // namespace

void RegisterBoardScene(engine::Engine& engine) {
    engine.RegisterScene("board", BuildBoardScene);
}

void SetBoardAutoplay(int first, int last) {
    Autoplay& state = AutoplayState();
    state = {};
    state.on = true;
    state.first = first;
    state.last = last;
}

int BoardAutoplayExitCode() {
    const Autoplay& state = AutoplayState();
    const int expected = state.last - state.first + 1;
    return state.failures == 0 && state.played == expected ? 0 : 1;
}

}  // namespace game
