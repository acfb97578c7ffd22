/*
 * Builds a level's board, moves balls by taps and runs the win. Init hands the old pieces back to
 * their pools, picks a playable layout, spawns bottles and balls, then has BottleSort spread the
 * bottles over the rows; next level, restart and level jump all come back through it. The shared
 * index is the row cursor both while bottles are spawned and while they are sorted, so
 * DeactivateRows and the end of BottleSort set it back to zero. CheckWin starts IfWin, in which
 * winning_ lets one win through per attempt.
 */
#include "puzzle/GameManager.h"

#include <algorithm>
#include <string>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/GameEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "framework/security/PlayerPrefsAES.h"
#include "puzzle/BallManager.h"
#include "puzzle/BoardRow.h"
#include "puzzle/BottleManager.h"
#include "puzzle/CommandManager.h"
#include "puzzle/LevelModule.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

namespace {

constexpr const char* kVibrateKey = "_isVibrate";
// Levels whose start sends a second statistic under its own name, such as "LevelStart50", besides
// the common "LevelStart".
constexpr int kMilestones[] = {1, 5, 10, 20, 50, 100, 200, 300, 500, 1000, 1500, 2000, 2500, 3000};

}  // namespace

GameManager::GameManager() : services_(std::make_unique<BoardServices>()) {}
GameManager::~GameManager() = default;

void GameManager::SetServices(std::unique_ptr<BoardServices> services) {
    // Null brings back a default BoardServices, so services_ is never empty and GetServices() can
    // dereference it without a test.
    services_ = services ? std::move(services) : std::make_unique<BoardServices>();
}

void GameManager::SetLevels(LevelModule* levels) {
    levels_ = levels;
}

LevelModule* GameManager::GetLevels() const {
    if (LevelModule* levels = levels_.Get()) return levels;
    if (auto host = Client::Ins()) return host->GetModule<LevelModule>();
    return nullptr;
}

const ClientConfig& GameManager::GetConfig() const {
    if (auto host = Client::Ins(); host && host->Config) return *host->Config;
    // Static, because the caller receives a reference that must outlive this call.
    static const ClientConfig defaults;
    return defaults;
}

bool GameManager::IsVibrate() {
    return yondo::PlayerPrefsAES::GetBool(kVibrateKey, true);
}
void GameManager::SetIsVibrate(bool on) {
    yondo::PlayerPrefsAES::SetBool(kVibrateKey, on);
}

int GameManager::NowLevel() const {
    LevelModule* levels = GetLevels();
    return levels ? levels->NowLevel() : 1;
}

bool GameManager::GuideArrowsOn() const {
    return NowLevel() <= GetConfig().Guide_arrow;
}

// [SECTION] Set-up and layout

int GameManager::InitGrid(int childCount) {
    const int perRow = childCount <= 10 ? 5 : 6;
    // Zero bottles also end here, so an empty board still counts one row. Otherwise the division
    // rounds up: 11 bottles at six a row give (11 + 5) / 6 = 2.
    if (childCount <= perRow) return 1;
    return (childCount + perRow - 1) / perRow;
}

std::vector<int> GameManager::RowShares(int childCount) {
    std::vector<int> shares;
    int remaining = childCount;
    int rowsLeft = InitGrid(childCount);
    while (remaining >= 1 && rowsLeft >= 1) {
        // Rounding up puts the larger rows first. For 13 bottles in three rows: (13 + 2) / 3 = 5,
        // then (8 + 1) / 2 = 4, then 4 / 1 = 4.
        const int share = (remaining + rowsLeft - 1) / rowsLeft;
        shares.push_back(share);
        remaining -= share;
        --rowsLeft;
    }
    return shares;
}

void GameManager::DeactivateRows() {
    if (board_) {
        for (int i = 0; i < res && i < static_cast<int>(board_->GetChildCount()); ++i) {
            board_->GetChild(static_cast<size_t>(i))->SetActive(false);
        }
    }
    index = 0;
}

// Gives the pieces back to their pools and clears the undo record, whose moves refer to them. A
// second call finds both lists empty and does no harm, which matters because LoadNextLevel,
// RestartGame and UnlockLevel call it before Init does so again. With stopMoves the balls halt
// before any bottle leaves; without it each ball halts just before its own return.
void GameManager::ReturnPieces(bool stopMoves) {
    // Bottles go first, then balls, newest first, as they were handed out.
    for (auto it = ballsList.rbegin(); it != ballsList.rend(); ++it) {
        if (*it && stopMoves) (*it)->StopMove();
    }
    for (auto it = bottlesList.rbegin(); it != bottlesList.rend(); ++it) {
        if (!*it) continue;
        // A time bonus still running must not carry into the next attempt.
        engine::Tweens::KillTweensOf(*it);
        if (auto bottles = BottleManager::Ins())
            bottles->DeSpawn(Ref<GameObject>(&(*it)->GetGameObject()));
    }
    for (auto it = ballsList.rbegin(); it != ballsList.rend(); ++it) {
        if (!*it) continue;
        (*it)->StopMove();
        if (auto balls = BallManager::Ins())
            balls->DeSpawn(Ref<GameObject>(&(*it)->GetGameObject()));
    }
    bottlesList.clear();
    ballsList.clear();
    if (auto commands = CommandManager::Ins()) commands->ClearCommandStack();
}

void GameManager::CopyStyles() {
    const StyleIds styles = services_->CurrentStyles();
    currentBallID = styles.ball;
    currentBuretID = styles.buret;
    currentWallpaperID = styles.wallpaper;
}

Ref<Bottle> GameManager::SpawnBottle(int numberOfBottle) {
    auto bottles = BottleManager::Ins();
    assert(bottles && "GameManager: the scene needs a BottleManager before a board is built");
    Ref<GameObject> row = ResPos[static_cast<size_t>(index)];
    // A row slot is null when the board has too few children; the bottle then hangs directly under
    // the board.
    if (!row) row = board_;
    Ref<GameObject> object =
        bottles->InitBottle("Prefabs/Bottle", row ? row->GetPosition() : Vec3{}, row);
    // Deals the bottles round the rows in turn: with two rows, 0, 1, 0, 1. This placing is
    // provisional, since BottleSort later moves each bottle to its final row.
    index = res > 0 ? (index + 1) % res : 0;
    if (!object) return {};
    Ref<Bottle> bottle = object->GetComponent<Bottle>();
    if (!bottle) {
        engine::Log::Error("board", "Prefabs/Bottle has no Bottle component");
        return {};
    }
    bottle->BottleStyleChange();
    object->SetName("Bottle_" + std::to_string(numberOfBottle));
    bottle->number = numberOfBottle;
    // A reused object carries its last level's fields; none of them may leak.
    // Its state and balls go first: while the set-up fills the bottles before
    // it, a completed one checks for a win, which must not read a state left
    // over from the last board (Init never counts as solved).
    bottle->State = BottleState::Init;
    bottle->thisBallsStack.clear();
    bottle->isPlayerFX = false;
    bottle->numberBallBefore = 0;
    bottle->peekBall.Reset();
    bottle->HideArrow(true);
    object->SetActive(true);
    AddBottle(bottle);
    return bottle;
}

// The old board is torn down before the layout is looked up, so a false result leaves no pieces
// behind, and cb has not run. With isWin the current style ids are kept instead of being read
// again; isLoadLevel leaves out the start statistics.
bool GameManager::Init(Ref<GameObject> pos, bool isWin, bool isLoadLevel,
                       std::function<void()> cb) {
    // 1. Start from an empty controller.
    ReturnPieces(true);
    DeactivateRows();
    board_ = pos;
    gameState = GameState::Init;
    selectedBottle.Reset();
    // Arms the win sequence again for the new attempt; while this stays true, IfWin returns at
    // once.
    winning_ = false;
    services_->StopPropHint();

    // 2. The layout of the current level, brought into the catalogue's range.
    LevelModule* levels = GetLevels();
    if (!levels) {
        engine::Log::Error("board", "no level catalogue; the board cannot be built");
        return false;
    }
    const int wanted = levels->ClampLevel(levels->NowLevel());
    const int level = levels->PlayableLevel(wanted);
    if (level == 0) {
        engine::Log::Error("board", "level " + std::to_string(wanted) +
                                        " has no layout, nor has any other; nothing to play");
        return false;
    }
    if (level != wanted) {
        engine::Log::Warning("board", "level " + std::to_string(wanted) +
                                          " has no playable layout; playing level " +
                                          std::to_string(level) + " instead");
    }
    // Written back so that NowLevel(), which the guide arrows and the win sequence read, names the
    // level that is really built.
    if (level != levels->NowLevel()) levels->SetNowLevel(level);
    const LevelData* data = levels->GetLevelData(level);

    // 3. Rows.
    res = std::min(InitGrid(data->BottleCount), ROWS);
    for (int i = 0; i < ROWS; ++i) {
        // Each slot is cleared first, so no row of the previous layout survives past the new row
        // count.
        ResPos[static_cast<size_t>(i)] = {};
        if (i < res && pos && static_cast<size_t>(i) < pos->GetChildCount()) {
            Ref<GameObject> row = pos->GetChild(static_cast<size_t>(i));
            row->SetActive(true);
            ResPos[static_cast<size_t>(i)] = row;
        }
    }

    // 4. Styles.
    if (!isWin) CopyStyles();

    // The countdown starts before the balls are placed: a bottle that is complete
    // from the start adds its bonus to this level's time, not to the last one's.
    levels->LeftOverTime = static_cast<float>(LEVEL_START_TIME);

    // 5. The filled bottles.
    const int filled = data->BottleCount - data->EmptyBottleCount;
    for (int i = 1; i <= filled; ++i) SpawnBottle(i);

    // 6. Their balls, bottom first.
    for (size_t j = 0; j < bottlesList.size(); ++j) {
        Ref<Bottle> bottle = bottlesList[j];
        if (!bottle) continue;
        bottle->Init();
        // A bottle with no entry in the layout stays on the board without balls.
        if (j >= data->InfoList.size()) continue;
        for (int colorNum : data->InfoList[j].InfoList) {
            // Zero stands for no ball here, so it takes up no slot and the balls after it move
            // down.
            if (colorNum == 0) continue;
            if (bottle->GetBallNum() >= BOTTLE_CAPACITY) break;
            Ref<Ball> ball = InstantiateBall(bottle, colorNum);
            if (ball) bottle->AddBall(ball);
        }
    }

    // 7. The empty bottles, then the rows.
    AddEmptyBottle(data->EmptyBottleCount);
    BottleSort(ResPos);

    // 8. Countdown.
    levels->PlayNum += 1;

    // 9. Statistics.
    if (!isLoadLevel) {
        const std::string levelText = std::to_string(level);
        services_->SendStat("LevelStart", {{"level", levelText}});
        for (int milestone : kMilestones) {
            if (milestone == level) {
                services_->SendStat("LevelStart" + std::to_string(milestone),
                                    {{"level", levelText}});
            }
        }
    }

    // 10. Arrows.
    if (GuideArrowsOn()) HideAllArrows();

    // 11.
    if (cb) cb();

    // 12. Prop tutorials, first match only.
    const ClientConfig& config = GetConfig();
    if (level == config.back_rune_unlock) {
        services_->CheckGuide(1);
    } else if (level == config.transform_rune_unlock) {
        services_->CheckGuide(2);
    } else if (level == config.seek_rune_unlock) {
        services_->CheckGuide(3);
    }
    return true;
}

// Creates the ball as a child of the bottle and enters it in ballsList, but does not put it on the
// bottle's stack; the caller does that with AddBall. Null when the spawn or the component lookup
// fails.
Ref<Ball> GameManager::InstantiateBall(Ref<Bottle> bottle, int colorNum) {
    auto balls = BallManager::Ins();
    assert(balls && "GameManager: the scene needs a BallManager before a board is built");
    Ref<GameObject> object =
        balls->InitBall("Prefabs/Ball", Vec3{}, Ref<GameObject>(&bottle->GetGameObject()));
    if (!object) return {};
    Ref<Ball> ball = object->GetComponent<Ball>();
    if (!ball) {
        engine::Log::Error("board", "Prefabs/Ball has no Ball component");
        return {};
    }
    ball->Init(colorNum);
    AddBall(ball);
    return ball;
}

int GameManager::AddEmptyBottle(int num) {
    int added = 0;
    for (int i = 0; i < num; ++i) {
        // Three rows of six is all the board has room for.
        if (static_cast<int>(bottlesList.size()) >= MAX_BOTTLES) {
            engine::Log::Warning("board", "the board already holds " + std::to_string(MAX_BOTTLES) +
                                              " bottles; no more are added");
            break;
        }
        // Numbers run on from the bottles already there: with seven on the board the next one is
        // number 8.
        Ref<Bottle> bottle = SpawnBottle(static_cast<int>(bottlesList.size()) + 1);
        if (!bottle) break;
        bottle->Init();
        ++added;
    }
    BottleSort(ResPos);
    // Must follow BottleSort, which has just recomputed res for the new number of bottles.
    if (board_) services_->ChangeScale(*board_, res, static_cast<int>(bottlesList.size()));
    return added;
}

void GameManager::BottleSort(const std::array<Ref<GameObject>, ROWS>& rows) {
    // Has to run before res changes below, because it hides as many rows as the old res counted.
    DeactivateRows();
    const int n = static_cast<int>(bottlesList.size());
    res = std::min(InitGrid(n), ROWS);
    Ref<GameObject> parent = board_;
    // Read before the loop below: callers pass ResPos itself as rows, and the loop clears its
    // entries. The argument serves only to find the parent when no board is set.
    if (!parent && rows[0]) parent = rows[0]->GetParent();
    for (int i = 0; i < ROWS; ++i) {
        ResPos[static_cast<size_t>(i)] = {};
        if (parent && static_cast<size_t>(i) < parent->GetChildCount()) {
            Ref<GameObject> row = parent->GetChild(static_cast<size_t>(i));
            if (i < res) row->SetActive(true);
            ResPos[static_cast<size_t>(i)] = row;
        }
    }
    RowChildCount = RowShares(n);
    k = 0;
    index = 0;
    for (const Ref<Bottle>& bottle : bottlesList) {
        if (!bottle) continue;
        // Moves on once the current row has its share. With shares {4, 3}, the fifth bottle finds
        // k at 4, so index becomes 1 and k starts again at 0.
        if (index < static_cast<int>(RowChildCount.size()) &&
            k >= RowChildCount[static_cast<size_t>(index)]) {
            ++index;
            k = 0;
        }
        Ref<GameObject> row = ResPos[static_cast<size_t>(std::min(index, ROWS - 1))];
        if (row) {
            bottle->GetGameObject().SetParent(row, false);
            // Keeps the order of children within a row the same as the order in bottlesList.
            bottle->GetGameObject().SetAsLastSibling();
        }
        ++k;
    }
    for (int i = 0; i < res; ++i) {
        if (Ref<GameObject> row = ResPos[static_cast<size_t>(i)]) {
            // Runs only after all bottles have their rows, so that each layout sees its full set
            // of children.
            if (auto layout = row->GetComponent<BoardRow>()) layout->Layout();
        }
    }
    index = 0;
}

void GameManager::HideAllArrows() {
    for (const Ref<Bottle>& bottle : bottlesList)
        if (bottle) bottle->HideArrow(true);
}

// [SECTION] Moves and win

void GameManager::OnBottleClick(Ref<Bottle> bottle) {
    if (!bottle) return;
    if (!selectedBottle) {
        // With nothing selected, a finished or empty bottle ignores the tap; PeekBall needs a ball
        // to lift.
        if (bottle->State == BottleState::Finish || bottle->State == BottleState::Empty) return;
        selectedBottle = bottle;
        bottle->PeekBall();
        return;
    }
    if (bottle == selectedBottle) {
        bottle->GoBack();
        selectedBottle.Reset();
        return;
    }
    Ref<Ball> lifted = selectedBottle->peekBall;
    if (bottle->CanMoveTo(lifted)) {
        Ref<Bottle> from = selectedBottle;
        selectedBottle.Reset();
        // The pop refreshes the source bottle's state, and the two-argument PushBall below records
        // the move for undo before the ball drops.
        Ref<Ball> ball = from->PopBall(true);
        bottle->PushBall(from, ball);
        services_->SetStartGuide();
        return;
    }
    // The tapped bottle cannot take the ball: the selection moves to it.
    selectedBottle->GoBack();
    selectedBottle.Reset();
    if (bottle->GetBallNum() == 0) return;
    selectedBottle = bottle;
    bottle->PeekBall();
}

void GameManager::RefreshGuideArrows() {
    if (!GuideArrowsOn()) return;
    for (const Ref<Bottle>& b : bottlesList) {
        if (!b) continue;
        // Clears what the previous tap showed first. Without a selection no arrow is shown again,
        // so putting a ball back also removes the arrows.
        b->HideArrow(false);
        if (selectedBottle && b != selectedBottle &&
            (b->State == BottleState::Empty || b->CanMoveTo(selectedBottle->peekBall))) {
            b->ShowArrow();
        }
    }
}

void GameManager::CheckWin() {
    if (IsActiveAndEnabled()) StartRoutine(IfWin());
}

// Solved means that each bottle is either finished or empty; a board without bottles is not
// solved. The call also reports the success, so it is more than a plain query.
bool GameManager::IsWin() {
    if (bottlesList.empty()) return false;
    for (const Ref<Bottle>& b : bottlesList) {
        if (!b) continue;
        if (b->State != BottleState::Finish && b->State != BottleState::Empty) return false;
    }
    LevelModule* levels = GetLevels();
    // Sent on each call that finds the board solved. IfWin tests winning_ before it calls IsWin,
    // and that order keeps its later runs from reporting the same win again.
    services_->SendStat("LevelSuccess",
                        {{"level", std::to_string(NowLevel())},
                         {"time", std::to_string(levels ? levels->LeftOverTime : 0.0f)}});
    return true;
}

engine::Routine GameManager::IfWin() {
    // 1. Only a solved board, and only once per attempt: every completion asks.
    if (winning_ || !IsWin()) co_return;
    winning_ = true;
    ++winCount_;
    LevelModule* levels = GetLevels();
    if (!levels) co_return;
    // Kept across the wait below, so the unlock and the stars go to the level that was solved even
    // if NowLevel() has changed by then.
    const int level = NowLevel();

    // 2. A style tried for one attempt ends here.
    CopyStyles();
    // 3. Stars from the time left now; the winning bonus is still counting up.
    const int stars = levels->GetStars();
    // 4. Progress-bar increment.
    auto& random = GetEngine().GetRandom();
    const bool newest = level == levels->UnlockedLevel();
    // The upper bound is left out, as PickRandom also relies on: the highest unlocked level adds
    // 10 to 20, a replayed one 1 or 2.
    services_->SetAddProgressNum(newest ? random.Range(10, 21) : random.Range(1, 3));
    // 5.
    services_->AddPlayNum();
    // 6.
    co_await engine::WaitForSeconds(1.0f);
    // The catalogue may have gone meanwhile (a restart); without it nothing is kept.
    levels = GetLevels();
    if (!levels) co_return;
    // 7.
    services_->ShowWinDialog(stars);
    // 8. Store review; the configuration decides which levels may ask.
    const ClientConfig& config = GetConfig();
    // All four conditions must hold. Both flags are written around the request, so a later win
    // does not ask again.
    if (!services_->IsAlreadyPraise() && services_->IsFirstPraise() &&
        config.IsReviewLevel(level) && config.SupportReview) {
        services_->SetFirstPraise(false);
        services_->RequestReview();
        services_->SetAlreadyPraise(true);
    }
    // 9.
    if (level == levels->UnlockedLevel()) levels->SetUnlockedLevel(level + 1);
    // 10.
    for (const Ref<Bottle>& b : bottlesList)
        if (b) b->isPlayerFX = false;
    // 11. Stars never go down.
    auto info = levels->dicLevelInfo.find(level);
    // A level without a record gets one made from its layout, so that the line after has a
    // StarsCount to raise.
    if (info == levels->dicLevelInfo.end()) {
        info =
            levels->dicLevelInfo.emplace(level, LevelInfoData(level, levels->GetLevelData(level)))
                .first;
    }
    info->second.StarsCount = std::max(stars, info->second.StarsCount);
    // 12.
    if (Client::IsInited()) Client::Ins()->SaveData();
}

void GameManager::LoadNextLevel() {
    LevelModule* levels = GetLevels();
    if (!levels) return;
    // 1. Past the last level there is nothing new: the last one is played again.
    const int now = levels->NowLevel();
    if (now >= levels->MaxLevel) {
        levels->SetNowLevel(levels->ClampLevel(now));
        services_->ShowTip("UI_GAMEBOARD_LASTLEVEL");
    } else {
        levels->SetNowLevel(levels->ClampLevel(now + 1));
    }
    // 2 and 3.
    ReturnPieces(false);
    index = 0;
    // IfWin has already copied the styles, hence isWin is true and Init leaves them as they are.
    Init(board_, true, false);
    // 4 to 8.
    services_->CloseGuideBoard();
    services_->RedrawWallpaper();
    services_->HideGiftButton();
    services_->CloseAddBottleHint();
    GameEvents::EventRefreshProp.Trigger();
    // NowLevel() is asked again because Init may have replaced the level with another that has a
    // layout.
    if (levels->NowLevel() <= 2) services_->ShowGuide(levels->NowLevel());
}

void GameManager::RestartGame() {
    // 1 and 2: balls stop where they are; bottles lose their arrows.
    for (auto it = ballsList.rbegin(); it != ballsList.rend(); ++it)
        if (*it) (*it)->StopMove();
    for (auto it = bottlesList.rbegin(); it != bottlesList.rend(); ++it)
        if (*it) (*it)->Reset();
    // 3 and 4.
    services_->HideGiftButton();
    for (const Ref<Bottle>& b : bottlesList)
        if (b) b->isPlayerFX = false;
    selectedBottle.Reset();
    ReturnPieces(true);
    index = 0;
    // 5 to 9.
    CopyStyles();
    Init(board_, false, false);
    // Gives the extra-bottle button its single use back for the new attempt.
    isGet = false;
    services_->RedrawWallpaper();
    services_->CloseAddBottleHint();
    services_->OnRestart();
    GameEvents::EventOnWin.Trigger();
    GameEvents::EventRefreshProp.Trigger();
}

void GameManager::UnlockLevel(int level) {
    LevelModule* levels = GetLevels();
    if (!levels) return;
    const int target = level + 1;
    // Refuses a level past the last one and any jump that would not go forward. The last level
    // itself passes: with MaxLevel 100, level 100 makes target 101, and the clamp below brings it
    // back into range.
    if (target - 1 > levels->MaxLevel || levels->NowLevel() >= target) return;
    // The jump never lands past the last level.
    const int now = levels->ClampLevel(target);
    // The larger value wins, so the jump cannot take away levels that are already unlocked.
    levels->SetUnlockedLevel(std::max(levels->UnlockedLevel(), now));
    levels->SetNowLevel(now);
    ReturnPieces(false);
    index = 0;
    Init(board_, false, false);
    if (now <= 2) services_->ShowGuide(now);
    GameEvents::EventOnLevelTitle.Trigger();
    if (Client::IsInited()) Client::Ins()->SaveData();
}

}  // namespace game
