// The board props: undo, shuffle, auto-finish, the extra bottle, and the search
// for a bottle able to take the lifted ball.

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "puzzle/CommandManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"

namespace game {

using engine::GameObject;
using engine::Ref;

// Undo, the shuffle and auto-finish call this before they touch any stack, so that no ball stays
// lifted and selected while its bottle's contents change.
void GameManager::PutBack() {
    if (selectedBottle) {
        selectedBottle->GoBack();
        selectedBottle.Reset();
    }
}

bool GameManager::Undo() {
    PutBack();
    auto commands = CommandManager::Ins();
    if (!commands || commands->Count() == 0) return false;
    // The move that completed a bottle is a barrier: it and all before it stay.
    const Command& top = commands->Peek();
    if (!top.toBottle || top.toBottle->State == BottleState::Finish) return false;
    // From here on use this copy: top refers into the stack, and the pop ends the life of the
    // element it names.
    const Command command = commands->PopCommand();
    if (!command.fromBottle || !command.moveBall) return false;
    // The recorded ball is on top of toBottle because moves are undone newest first, and the props
    // that rearrange balls clear the record.
    command.toBottle->PopBall(true);
    command.toBottle->isPlayerFX = false;
    command.moveBall->GetGameObject().SetParent(
        Ref<GameObject>(&command.fromBottle->GetGameObject()));
    // The one-argument overload drops the ball without recording it; the other would make the undo
    // itself a new move to undo.
    command.fromBottle->PushBall(command.moveBall);
    return true;
}

std::vector<Ref<Ball>> GameManager::Collect() {
    std::vector<Ref<Ball>> pool;
    for (const Ref<Bottle>& bottle : bottlesList) {
        if (!bottle) continue;
        // Set to zero for finished and empty bottles too, so that an old count cannot earn them a
        // share when the balls are dealt back.
        bottle->numberBallBefore = 0;
        if (bottle->State != BottleState::Ready && bottle->State != BottleState::Full) continue;
        while (bottle->GetBallNum() > 0) {
            // States are left as they were while the stacks are emptied; the callers refresh them
            // once the balls are dealt.
            pool.push_back(bottle->PopBall(false));
            ++bottle->numberBallBefore;
        }
    }
    return pool;
}

// Draws one ball and removes it, so none is dealt twice. The pool must not be empty, or there is
// no valid index to draw.
Ref<Ball> GameManager::PickRandom(std::vector<Ref<Ball>>& pool) {
    const int at = GetEngine().GetRandom().Range(0, static_cast<int>(pool.size()));
    Ref<Ball> ball = pool[static_cast<size_t>(at)];
    pool.erase(pool.begin() + at);
    return ball;
}

bool GameManager::transformBall() {
    const bool any = std::any_of(bottlesList.begin(), bottlesList.end(), [](const Ref<Bottle>& b) {
        return b && (b->State == BottleState::Ready || b->State == BottleState::Full);
    });
    if (!any) {
        engine::Log::Warning(
            "board",
            "An Error has been catched in transformBall:Can not find the Bottle to do the "
            "transformBall or All bottle's state is Finished.It usually OK but you still should "
            "check your code");
        return false;
    }
    PutBack();
    std::vector<Ref<Ball>> pool = Collect();
    for (const Ref<Bottle>& bottle : bottlesList) {
        if (!bottle || bottle->State == BottleState::Finish) continue;
        // Each bottle gets back as many balls as it gave: one that held three receives three, and
        // one that was empty stays empty.
        for (int received = 0; received < bottle->numberBallBefore && !pool.empty(); ++received) {
            bottle->PushBallbyTransformBall(PickRandom(pool));
        }
    }
    // Refreshed only when all balls are dealt, and without a win check for each bottle; the single
    // CheckWin below covers the whole board.
    for (const Ref<Bottle>& bottle : bottlesList)
        if (bottle) bottle->ReFreshState(false);
    // The recorded moves no longer match where the balls lie, so they cannot be undone.
    if (auto commands = CommandManager::Ins()) commands->ClearCommandStack();
    CheckWin();
    return true;
}

bool GameManager::AutoFinish() {
    Ref<Bottle> target;
    for (const Ref<Bottle>& b : bottlesList) {
        if (b && (b->State == BottleState::Ready || b->State == BottleState::Full)) {
            // The first unfinished bottle in board order is the one to be completed.
            target = b;
            break;
        }
    }
    if (!target) {
        engine::Log::Warning(
            "board",
            "An Error has been catched in AutoFinish:Can not find the Bottle to Do the Auto-Finish "
            "or All bottle's state is Finished.It usually OK but you still should check your code");
        return false;
    }
    PutBack();
    std::vector<Ref<Ball>> pool = Collect();
    // The first ball drops in; its colour is the one gathered.
    Ref<Ball> first = PickRandom(pool);
    first->GetGameObject().SetParent(Ref<GameObject>(&target->GetGameObject()));
    target->PushBall(first);
    // Walks backwards so that an erase shifts only entries already looked at: removing entry 5
    // moves 6 and above, while 4 and below keep their places.
    for (int i = static_cast<int>(pool.size()) - 1;
         i >= 0 && target->GetBallNum() < BOTTLE_CAPACITY; --i) {
        if (pool[static_cast<size_t>(i)]->color != target->GetPeekBall()->color) continue;
        target->PushBallbyTransformBall(pool[static_cast<size_t>(i)]);
        pool.erase(pool.begin() + i);
    }
    target->ReFreshState(false);
    // The rest is dealt back; the target already has its four, and no bottle
    // takes more than it holds room for.
    for (const Ref<Bottle>& bottle : bottlesList) {
        if (!bottle || bottle == target || bottle->State == BottleState::Finish) continue;
        // The pool can run out first, because the target may have taken more than it gave. Say it
        // held two and two others held four each: of ten balls four go to the target, and the six
        // left fill the others with four and two.
        for (int received = 0; received < bottle->numberBallBefore && !pool.empty() &&
                               bottle->GetBallNum() < BOTTLE_CAPACITY;
             ++received) {
            bottle->PushBallbyTransformBall(PickRandom(pool));
        }
        bottle->ReFreshState(false);
    }
    if (auto commands = CommandManager::Ins()) commands->ClearCommandStack();
    CheckWin();
    return true;
}

Ref<Bottle> GameManager::GetCanMoveBottle() const {
    if (!selectedBottle) return {};
    for (const Ref<Bottle>& b : bottlesList) {
        if (!b || b == selectedBottle) continue;
        // The first match in board order is returned, with no preference for a bottle of the same
        // colour over an empty one.
        if (b->State == BottleState::Empty || b->CanMoveTo(selectedBottle->peekBall)) return b;
    }
    return {};
}

ExtraBottleResult GameManager::UseExtraBottle() {
    if (isGet) return ExtraBottleResult::AlreadyUsed;
    // A full board refuses before anything is spent.
    if (static_cast<int>(bottlesList.size()) >= MAX_BOTTLES) {
        services_->ShowTip("UI_GAMEBOARD_BOTTLE_FULL");
        return ExtraBottleResult::BoardFull;
    }
    if (!services_->SpendExtraBottle()) return ExtraBottleResult::NoStock;
    services_->ShowTip("UI_GAMEBOARD_ONADDBOTTLECLICK");
    AddEmptyBottle(1);
    // Set only after the stock is spent, so a refused press does not use up the attempt's one
    // extra bottle.
    isGet = true;
    if (GuideArrowsOn()) {
        for (const Ref<Bottle>& b : bottlesList)
            if (b && b->seq) b->HideArrow(true);
    }
    services_->ResetIdleHint();
    return ExtraBottleResult::Added;
}

}  // namespace game
