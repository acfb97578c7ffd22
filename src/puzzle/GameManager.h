#pragma once
// GameManager: the puzzle controller. Builds the current level's board from
// its layout, lays the bottles out in rows, applies the move rule to taps,
// detects the win and runs the win sequence, tears the board down for the next
// level or a restart, and holds the board props (undo, shuffle, auto-finish,
// extra bottle).
//
// It reaches the rest of the game through BoardServices (GetServices()) and the
// level catalogue through GetLevels(): the client host's LevelModule, or one set
// with SetLevels (tests, tools).

// Set-up, layout, moves and the win are defined in GameManager.cpp, the props in
// GameManagerProps.cpp.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/pool/Singleton.h"
#include "puzzle/Ball.h"
#include "puzzle/BoardServices.h"
#include "puzzle/Bottle.h"

namespace game {

class ClientConfig;
class LevelModule;

enum class GameState : int { Init = 0, Playing = 1, End = 2, Ready = 3 };

// How the extra-bottle button's press ended.
enum class ExtraBottleResult { Added, AlreadyUsed, BoardFull, NoStock };

class GameManager : public yondo::Singleton<GameManager> {
public:
    static constexpr int ROWS = 3;
    static constexpr int LEVEL_START_TIME = 90;

    GameManager();
    ~GameManager() override;

    // Collaborators
    BoardServices& GetServices() { return *services_; }
    void SetServices(std::unique_ptr<BoardServices> services);
    // The level catalogue: the one set here while it lives, else the client host's;
    // null without either. Valid for the current statement: ask again after a wait.
    LevelModule* GetLevels() const;
    void SetLevels(LevelModule* levels);
    // The configuration: the client host's, else the defaults.
    const ClientConfig& GetConfig() const;
    // Bottle completion vibrates when on (encrypted preference "_isVibrate", default on).
    static bool IsVibrate();
    static void SetIsVibrate(bool on);

    // Set-up and layout
    // Builds the board of the current level under `pos`, whose first three
    // children are the row containers. False (one log line) when the level
    // has no layout.
    bool Init(engine::Ref<engine::GameObject> pos, bool isWin, bool isLoadLevel,
              std::function<void()> cb = {});
    // Appends empty bottles (never past MAX_BOTTLES) and lays the rows out again.
    // Returns how many were added.
    int AddEmptyBottle(int num);
    void BottleSort(const std::array<engine::Ref<engine::GameObject>, ROWS>& rows);
    // Rows for n bottles: five a row up to ten bottles, else six.
    static int InitGrid(int childCount);
    // Bottles per row, front-loaded: 7 -> {4, 3}, 13 -> {5, 4, 4}.
    static std::vector<int> RowShares(int childCount);
    engine::Ref<Ball> InstantiateBall(engine::Ref<Bottle> bottle, int colorNum);
    void AddBottle(engine::Ref<Bottle> bottle) { bottlesList.push_back(bottle); }
    void AddBall(engine::Ref<Ball> ball) { ballsList.push_back(ball); }

    // Moves and win
    void OnBottleClick(engine::Ref<Bottle> bottle);
    // The guide arrows after a tap, on the levels that show them.
    void RefreshGuideArrows();
    // Starts the win sequence; it ends at once unless the board is solved.
    void CheckWin();
    bool IsWin();
    void LoadNextLevel();
    void RestartGame();
    // Developer tools: jumps to the level after `level`.
    void UnlockLevel(int level);

    // Props
    bool Undo();
    bool transformBall();
    bool AutoFinish();
    engine::Ref<Bottle> GetCanMoveBottle() const;
    // The extra-bottle button: once per attempt, never past MAX_BOTTLES, one stock spent.
    ExtraBottleResult UseExtraBottle();

    // Fields
    GameState gameState = GameState::Init;
    std::vector<engine::Ref<Bottle>> bottlesList;
    std::vector<engine::Ref<Ball>> ballsList;
    engine::Ref<Bottle> selectedBottle;
    std::array<engine::Ref<engine::GameObject>, ROWS> ResPos;
    int res = 0;
    int index = 0;
    std::vector<int> RowChildCount;
    int k = 0;
    int currentBallID = 1;
    int currentBuretID = 1;
    int currentWallpaperID = 1;
    bool isGet = false;
    engine::Ref<engine::GameObject> snowFX;

    // The board transform the last set-up used (the play screen's).
    engine::Ref<engine::GameObject> GetBoard() const { return board_; }
    // The win sequences started and those that found the board solved (tests, bots).
    int GetWinCount() const { return winCount_; }

private:
    engine::Routine IfWin();
    void DeactivateRows();
    void ReturnPieces(bool stopMoves);
    void CopyStyles();
    int NowLevel() const;
    bool GuideArrowsOn() const;
    void HideAllArrows();
    engine::Ref<Bottle> SpawnBottle(int numberOfBottle);
    void PutBack();
    // Props: the shared collect and random pick.
    std::vector<engine::Ref<Ball>> Collect();
    engine::Ref<Ball> PickRandom(std::vector<engine::Ref<Ball>>& pool);

    std::unique_ptr<BoardServices> services_;
    engine::Ref<LevelModule> levels_;  // not owned
    engine::Ref<engine::GameObject> board_;
    bool winning_ = false;  // the win sequence of this attempt has begun
    int winCount_ = 0;
};

}  // namespace game
