#include "app/scenes/BoardScene.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameModules.h"
#include "client/Client.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/localization/Localization.h"
#include "framework/widgets/WidgetComponents.h"
#include "puzzle/BallManager.h"
#include "puzzle/BoardRow.h"
#include "puzzle/BottleManager.h"
#include "puzzle/CommandManager.h"
#include "puzzle/EffectManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"
#include "screens/EconomyBoardServices.h"
#include "screens/GameBoard.h"
#include "screens/GameWinDialog.h"
#include "screens/MainBoard.h"
#include "solver/Solver.h"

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
    bool rangeRefused = false;  // levels past the catalogue's last: nothing played
    bool fromMenu = false;      // on the play screen, reached by the main menu's play button
};

Autoplay& AutoplayState() {
    static Autoplay state;
    return state;
}

// The board with the real economy and the real result screen, whose next-level
// button moves on; the stars of the win are kept for the log.
class BoardSceneServices : public EconomyBoardServices {
public:
    void ShowWinDialog(int stars) override {
        lastStars = stars;
        won = true;
        GameWinDialog::Show();
    }
    int lastStars = 0;
    bool won = false;
};

class BoardSceneDriver : public engine::Component {
public:
    Ref<GameObject> board;

protected:
    void Start() override {
        if (AutoplayState().fromMenu) {
            StartRoutine(Autoplay());
            return;
        }
        // Started on its own (--scene board), the board still speaks the game's language.
        if (yondo::Localization::GetLanguage() == yondo::LanguageEnum::unkonwn) {
            yondo::LanguageChoice::Start();
        }
        Ref<Client> host = Client::Ins();
        if (!host) host = Client::Create(GetScene(), AddGameModules);
        if (!host->Inited()) host->Init([](std::exception_ptr) {});
        gm_ = GetComponent<GameManager>();
        gm_->SetServices(std::make_unique<BoardSceneServices>());
        if (AutoplayState().on) StartRoutine(Autoplay());
    }

    void Update() override {
        if (AutoplayState().on || !gm_ || !Client::IsInited()) return;
        if (!built_) {
            built_ = Build();
            if (!built_) engine::Log::Error("board", "the current level cannot be built");
            return;
        }
        if (Services().won) {
            Services().won = false;
            engine::Log::Info("board", "level " + std::to_string(gm_->GetLevels()->NowLevel()) +
                                           " won with " + std::to_string(Services().lastStars) +
                                           " stars");
        }
    }

private:
    // The controller owns the services it was given at Start.
    BoardSceneServices& Services() { return static_cast<BoardSceneServices&>(gm_->GetServices()); }
    // The level is won once its result screen is asked for.
    bool Won() {
        return AutoplayState().fromMenu ? static_cast<bool>(GameWinDialog::Ins()) : Services().won;
    }
    int WonStars() {
        return AutoplayState().fromMenu ? gm_->GetLevels()->GetStars() : Services().lastStars;
    }

    // The main menu's play button, as a player taps it; then the play screen's board.
    engine::Routine PlayFromMenu(bool& playing) {
        playing = false;
        for (int f = 0; f < 600 && !MainBoard::Ins(); ++f) co_await engine::NextFrame();
        Ref<MainBoard> menu = MainBoard::Ins();
        if (!menu || !menu->btnPlay ||
            !GetEngine().GetInput().Tap(Ref<GameObject>(&menu->btnPlay->GetGameObject()))) {
            co_return;
        }
        engine::Log::Info("board", "autoplay: tapped play on the main menu");
        for (int f = 0; f < 60 && !(GameBoard::Ins() && GameManager::Ins()); ++f) {
            co_await engine::NextFrame();
        }
        gm_ = GameManager::Ins();
        playing = GameBoard::Ins() && gm_;
    }

    // Sets the current level up; the countdown runs as it does on the play screen.
    bool Build() {
        if (AutoplayState().fromMenu) {
            // As the level list does: the play screen builds the level now current.
            if (Ref<GameBoard> screen = GameBoard::Ins()) screen->PlayLevel();
            return !gm_->bottlesList.empty();
        }
        if (!gm_->Init(board, false, false)) return false;
        if (LevelModule* levels = gm_->GetLevels()) levels->IsLevelStart = true;
        return true;
    }

    static int BallsIn(const Ref<Bottle>& bottle) {
        return bottle ? static_cast<int>(bottle->thisBallsStack.size()) : -1;
    }

    // Taps one bottle through the engine's input, as a player would.
    bool TapBottle(int index) {
        if (index < 0 || index >= static_cast<int>(gm_->bottlesList.size())) return false;
        Ref<Bottle> bottle = gm_->bottlesList[static_cast<size_t>(index)];
        return bottle && GetEngine().GetInput().Tap(Ref<GameObject>(&bottle->GetGameObject()));
    }

    // Waits for the win screen and taps its next-level (or home) button; `left` is
    // false when the screen never came, the tap was refused or the screen stayed.
    engine::Routine LeaveWinScreen(bool next, bool& left) {
        left = false;
        for (int f = 0; f < 120 && !GameWinDialog::Ins(); ++f) co_await engine::NextFrame();
        Ref<GameWinDialog> dialog = GameWinDialog::Ins();
        if (!dialog) co_return;
        const Ref<engine::Button>& button = next ? dialog->btnNext : dialog->btnHome;
        if (!button || !GetEngine().GetInput().Tap(Ref<GameObject>(&button->GetGameObject()))) {
            co_return;
        }
        co_await engine::NextFrame();
        left = !GameWinDialog::Ins();
    }

    engine::Routine Autoplay() {
        ::game::Autoplay& state = AutoplayState();
        co_await engine::WaitUntil([] {
            return Client::IsInited() ||
                   (Client::Ins() && !Client::Ins()->GetStartupError().empty());
        });
        bool playing = true;
        if (state.fromMenu && Client::IsInited()) co_await PlayFromMenu(playing);
        LevelModule* levels = gm_ ? gm_->GetLevels() : nullptr;
        if (!playing) {
            std::fprintf(stderr, "autoplay: the main menu's play button did not open the board\n");
            state.failures = 1;
            GetEngine().Quit();
            co_return;
        }
        if (!levels || !Client::IsInited()) {
            // Bad game data is reported by the command line with its reason.
            if (!Client::Ins() || Client::Ins()->GetStartupError().empty()) {
                std::fprintf(stderr, "autoplay: the level catalogue did not start\n");
            }
            state.failures = 1;
            GetEngine().Quit();
            co_return;
        }
        if (state.last > levels->MaxLevel) {
            std::fprintf(stderr,
                         "tubesort: --autoplay needs levels A-B with B <= %d, not \"%d-%d\"\n",
                         levels->MaxLevel, state.first, state.last);
            state.rangeRefused = true;
            GetEngine().Quit();
            co_return;
        }
        for (int level = state.first; level <= state.last; ++level) {
            ++state.played;
            if (!levels->GetLevelData(level)) {
                std::printf("level %d: not won (no such level)\n", level);
                ++state.failures;
                continue;
            }
            if (!state.fromMenu) Services().won = false;
            // The win screen's next button (or the menu's play button) has set the
            // level up already.
            const bool ready = levels->NowLevel() == level && !gm_->bottlesList.empty() &&
                               (level != state.first || state.fromMenu);
            levels->SetNowLevel(level);
            if (!ready && !Build()) {
                std::printf("level %d: not won (the level cannot be built)\n", level);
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
                std::printf("level %d: not won (no solution found)\n", level);
                ++state.failures;
                continue;
            }
            int moves = 0;
            std::string refused;
            for (const solver::Move& move : solution.moves) {
                // A move counts only when the ball really left one bottle for the other.
                const Ref<Bottle> to = gm_->bottlesList[static_cast<size_t>(move.to)];
                const int before = BallsIn(to);
                if (!TapBottle(move.from) || !TapBottle(move.to) || BallsIn(to) != before + 1) {
                    refused = "the game refused move " + std::to_string(moves + 1) + ", bottle " +
                              std::to_string(move.from + 1) + " to " + std::to_string(move.to + 1);
                    break;
                }
                ++moves;
                co_await engine::NextFrame();
            }
            // The win sequence waits a second before it asks for the result screen.
            const int waitFrames = 180;
            for (int f = 0; f < waitFrames && refused.empty() && !Won(); ++f) {
                co_await engine::NextFrame();
            }
            if (refused.empty() && Won()) {
                std::printf("level %d: won in %d moves, %d stars\n", level, moves, WonStars());
                // On through the result screen: the next level, or home after the last.
                bool left = false;
                co_await LeaveWinScreen(level < state.last, left);
                if (!left) {
                    std::printf("level %d: the win screen did not let the bot on\n", level);
                    ++state.failures;
                }
            } else {
                std::printf("level %d: not won (%s)\n", level,
                            refused.empty() ? "the win sequence did not finish" : refused.c_str());
                ++state.failures;
            }
            std::fflush(stdout);
        }
        state.on = false;
        GetEngine().Quit();
    }

    Ref<GameManager> gm_;
    bool built_ = false;
};

void BuildBoardScene(engine::Scene& scene) {
    // The tips, sounds and fades the board's services use.
    yondo::ui::CreateMenuRoots(scene);
    Ref<GameObject> wallpaper = scene.Create("WallPaper");
    auto picture = wallpaper->AddComponent<engine::SpriteRenderer>();
    picture->SetSortingOrder(-100);
    picture->SetRaycastTarget(false);
    picture->SetSize({7.2f, 12.8f});
    picture->SetSprite(scene.GetEngine().GetGraphics().GetSprites().LoadTexture(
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

void StartMenuAutoplay(engine::Scene& scene, int first, int last) {
    SetBoardAutoplay(first, last);
    AutoplayState().fromMenu = true;
    scene.Create("Autoplay")->AddComponent<BoardSceneDriver>();
}

int BoardAutoplayExitCode() {
    const Autoplay& state = AutoplayState();
    if (state.rangeRefused) return 2;
    const int expected = state.last - state.first + 1;
    return state.failures == 0 && state.played == expected ? 0 : 1;
}

}  // namespace game
