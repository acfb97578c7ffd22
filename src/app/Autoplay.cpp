#include "app/Autoplay.h"

#include <cstdio>
#include <string>
#include <vector>

#include "client/Client.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "puzzle/Ball.h"
#include "puzzle/Bottle.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"
#include "screens/GameBoard.h"
#include "screens/GameWinDialog.h"
#include "screens/MainBoard.h"
#include "solver/Solver.h"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {

struct AutoplayRun {
    int first = 1;
    int last = 1;
    int failures = 0;
    int played = 0;
    bool rangeRefused = false;  // levels past the catalogue's last: nothing played
};

AutoplayRun& Run() {
    static AutoplayRun run;
    return run;
}

// The bot: taps as a player would, from the main menu's play button through the
// play screen's bottles and the win screen's buttons.
class MenuBot : public engine::Component {
protected:
    void Start() override { StartRoutine(Play()); }

private:
    // The level is set up on the play screen, as the level list does it.
    bool Build() {
        if (Ref<GameBoard> screen = GameBoard::Ins()) screen->PlayLevel();
        return !gm_->bottlesList.empty();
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

    engine::Routine Play() {
        AutoplayRun& state = Run();
        co_await engine::WaitUntil([] {
            return Client::IsInited() ||
                   (Client::Ins() && !Client::Ins()->GetStartupError().empty());
        });
        bool playing = true;
        if (Client::IsInited()) co_await PlayFromMenu(playing);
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
            // The win screen's next button (or the menu's play button) has set the
            // level up already.
            const bool ready = levels->NowLevel() == level && !gm_->bottlesList.empty();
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
            for (int f = 0; f < waitFrames && refused.empty() && !GameWinDialog::Ins(); ++f) {
                co_await engine::NextFrame();
            }
            if (refused.empty() && GameWinDialog::Ins()) {
                std::printf("level %d: won in %d moves, %d stars\n", level, moves,
                            levels->GetStars());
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
        GetEngine().Quit();
    }

    Ref<GameManager> gm_;
};

}  // namespace

void StartAutoplay(engine::Scene& scene, int first, int last) {
    Run() = {};
    Run().first = first;
    Run().last = last;
    scene.Create("Autoplay")->AddComponent<MenuBot>();
}

int AutoplayExitCode() {
    const AutoplayRun& run = Run();
    if (run.rangeRefused) return 2;
    const int expected = run.last - run.first + 1;
    return run.failures == 0 && run.played == expected ? 0 : 1;
}

}  // namespace game
