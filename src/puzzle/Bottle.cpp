/*
 * Keeps one tube's stack of balls, bottom first, and derives the tube's State from it. Pushes and
 * pops change the stack, and ReFreshState then sets Empty, Ready, Full or Finish, which CanMoveTo
 * and OnPointerClick rely on. Reaching Finish starts the celebration and can ask the GameManager
 * for a win check. Clicks are passed on to the GameManager, which may be absent and is tested
 * before use. The guide arrow runs on its own looping sequence, apart from the ball logic.
 */
#include "puzzle/Bottle.h"

#include <cassert>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "puzzle/CommandManager.h"
#include "puzzle/EffectManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

namespace {

constexpr float ARROW_MOVE_TIME = 0.5f;
constexpr float ARROW_REST_TIME = 0.2f;
constexpr float COMPLETION_EFFECT_DELAY = 0.3f;
constexpr float TIME_BONUS_DURATION = 0.5f;

// Run by the controller: the rows are switched off and on while a board is laid
// out, which would stop a routine of the bottle's own.
engine::Routine PlayEffectLater(Ref<Bottle> bottle) {
    co_await engine::WaitForSeconds(COMPLETION_EFFECT_DELAY);
    auto effects = EffectManager::Ins();
    // The bottle may be destroyed during the wait, so it is tested again here.
    if (effects && bottle) {
        effects->PlayEffect("Effect_GameWin", bottle->GetGameObject().GetPosition(), {});
    }
}

}  // namespace

void Bottle::Awake() {
    if (!image) image = GetComponent<engine::SpriteRenderer>();
    posList = {BallPos1, BallPos2, BallPos3, BallPos4};
}

void Bottle::Init() {
    State = BottleState::Init;
    thisBallsStack.clear();
    posList = {BallPos1, BallPos2, BallPos3, BallPos4};
    ReFreshState(true);
}

Ref<GameObject> Bottle::Slot(int index) const {
    assert(index >= 0 && index < BOTTLE_CAPACITY &&
           "Bottle: a bottle has four slots; the move rule keeps a fifth ball out");
    return posList[static_cast<size_t>(index)];
}

Vec3 Bottle::SlotPosition(int index) const {
    Ref<GameObject> slot = Slot(index);
    return slot ? slot->GetPosition() : GetGameObject().GetPosition();
}

Vec3 Bottle::FindPosition() const {
    return SlotPosition(GetBallNum());
}
// The current top ball's slot: with three balls this is index 2 (BallPos3), while FindPosition
// gives the free index 3 (BallPos4). Needs at least one ball, since an empty bottle would give
// index -1.
Vec3 Bottle::FindOriginPosition() const {
    return SlotPosition(GetBallNum() - 1);
}

void Bottle::AddBall(Ref<Ball> ball) {
    const int count = GetBallNum();
    Ref<GameObject> slot = Slot(count);
    ball->GetGameObject().SetParent(slot ? slot : Ref<GameObject>(&GetGameObject()));
    ball->GetGameObject().SetPosition(SlotPosition(count));
    thisBallsStack.push_back(ball);
    ReFreshState(true);
}

void Bottle::PushBall(Ref<Bottle> fromBottle, Ref<Ball> ball) {
    ball->GetGameObject().SetParent(Ref<GameObject>(&GetGameObject()));
    if (auto commands = CommandManager::Ins()) {
        // The one-argument PushBall skips this, so a move made through it leaves no command.
        commands->PushCommand(Command{ball, fromBottle, Ref<Bottle>(this)});
    }
    PushBall(ball);
    if (auto gm = GameManager::Ins()) gm->GetServices().OnGuideBallPlaced();
}

void Bottle::PushBall(Ref<Ball> ball) {
    const Vec3 lift =
        BallOnClickPOS ? BallOnClickPOS->GetPosition() : GetGameObject().GetPosition();
    // FindPosition must run before push_back: it takes the ball count as the index of the first
    // free slot, and afterwards it would aim one slot too high.
    ball->MoveTo(lift, FindPosition());
    thisBallsStack.push_back(ball);
    ReFreshState(true);
}

void Bottle::PushBallbyTransformBall(Ref<Ball> ball) {
    thisBallsStack.push_back(ball);
    // Here the ball is already counted, so FindOriginPosition gives its own slot. State keeps its
    // old value until ReFreshState is called.
    ball->MoveTo(FindOriginPosition());
    ball->GetGameObject().SetParent(Ref<GameObject>(&GetGameObject()));
}

Ref<Ball> Bottle::PeekBall() {
    assert(!thisBallsStack.empty() &&
           "Bottle::PeekBall on an empty bottle; the move rule never lifts from one");
    // The ball stays on the stack while lifted; GoBack lowers it again, and PopBall is what
    // removes it.
    peekBall = thisBallsStack.back();
    peekBall->MoveTo(BallOnClickPOS ? BallOnClickPOS->GetPosition()
                                    : GetGameObject().GetPosition());
    if (auto gm = GameManager::Ins()) gm->GetServices().OnGuideBottleChosen();
    return peekBall;
}

Ref<Ball> Bottle::GetPeekBall() {
    assert(!thisBallsStack.empty() && "Bottle::GetPeekBall on an empty bottle");
    peekBall = thisBallsStack.back();
    return peekBall;
}

Ref<Ball> Bottle::PopBall(bool isNeedRefreshState) {
    assert(!thisBallsStack.empty() && "Bottle::PopBall on an empty bottle");
    Ref<Ball> top = thisBallsStack.back();
    thisBallsStack.pop_back();
    // Passing false leaves State as it was before the pop, so CanMoveTo answers from the old value
    // until the next ReFreshState.
    if (isNeedRefreshState) ReFreshState(true);
    return top;
}

bool Bottle::CanMoveTo(const Ref<Ball>& ball) const {
    if (State == BottleState::Full) return false;
    if (State == BottleState::Empty) return true;
    if (thisBallsStack.empty() || !ball || !thisBallsStack.back()) return false;
    return thisBallsStack.back()->color == ball->color;
}

void Bottle::GoBack() {
    if (peekBall && GetBallNum() > 0) peekBall->MoveTo(FindOriginPosition());
}

void Bottle::ReFreshState(bool isCheckWin) {
    const int count = GetBallNum();
    if (count == 0) {
        State = BottleState::Empty;
        return;
    }
    if (count < BOTTLE_CAPACITY) {
        State = BottleState::Ready;
        return;
    }
    // Four balls are in: red, red, blue, red gives Full, four reds give Finish. Three reds have
    // already returned above as Ready.
    const BallColor top = thisBallsStack.back()->color;
    for (const Ref<Ball>& ball : thisBallsStack) {
        if (ball->color != top) {
            State = BottleState::Full;
            return;
        }
    }
    State = BottleState::Finish;
    // PlayCompletion sets isPlayerFX, so a later refresh that finds the flag still set skips the
    // celebration yet runs the win check when asked.
    if (!isPlayerFX) PlayCompletion();
    if (isCheckWin) {
        if (auto gm = GameManager::Ins()) gm->CheckWin();
    }
}

void Bottle::PlayCompletion() {
    Ref<GameManager> gm = GameManager::Ins();
    if (gm) gm->GetServices().PlaySound("GameWin");
    isPlayerFX = true;
    if (gm) gm->GetServices().ResetIdleHint();
    if (!gm) return;
    if (gm->IsActiveAndEnabled()) gm->StartRoutine(PlayEffectLater(Ref<Bottle>(this)));
    gm->GetServices().AddBankMoney();
    if (GameManager::IsVibrate()) gm->GetServices().Vibrate(5, 1);
    if (LevelModule* levels = gm->GetLevels()) {
        // The goal is fixed once as an absolute time, and the tween moves LeftOverTime towards it
        // over 0.5 s. Both lambdas look the levels up on each call because they may go away
        // meanwhile.
        value = levels->LeftOverTime + LevelModule::PER_ADD_TIME;
        engine::Tweens::To(
            [gm] { return gm && gm->GetLevels() ? gm->GetLevels()->LeftOverTime : 0.0f; },
            [gm](float t) {
                if (gm && gm->GetLevels()) gm->GetLevels()->LeftOverTime = t;
            },
            value, TIME_BONUS_DURATION)
            .SetTarget(Ref<Bottle>(this));
    }
}

void Bottle::BottleStyleChange() {
    if (!image) image = GetComponent<engine::SpriteRenderer>();
    const int style = GameManager::Ins() ? GameManager::Ins()->currentBuretID : 1;
    if (image) image->SetSprite("UI", "Style" + std::to_string(style) + "_buret");
}

void Bottle::ShowArrow() {
    if (!ArrowLight) return;
    ArrowLight->GetGameObject().SetActive(true);
    if (seq) {
        seq.Restart();
        return;
    }
    Ref<GameObject> arrow(&ArrowLight->GetGameObject());
    const Vec3 down = downPos ? downPos->GetLocalPosition() : arrow->GetLocalPosition();
    const Vec3 up = upPos ? upPos->GetLocalPosition() : arrow->GetLocalPosition();
    // The loop's first leg goes down, so the arrow has to start at the top. One round takes 0.5 +
    // 0.2 + 0.5 = 1.2 s.
    arrow->SetLocalPosition(up);
    seq = engine::Tweens::Sequence();
    seq.Append(engine::Tweens::LocalMove(arrow, down, ARROW_MOVE_TIME))
        .AppendInterval(ARROW_REST_TIME)
        .Append(engine::Tweens::LocalMove(arrow, up, ARROW_MOVE_TIME))
        .SetLoops(-1)
        .SetTarget(arrow)
        .OnPause([arrow, up] {
            if (arrow) arrow->SetLocalPosition(up);
        });
}

void Bottle::HideArrow(bool forget) {
    if (ArrowLight) ArrowLight->GetGameObject().SetActive(false);
    // Forgetting drops the sequence, so the next ShowArrow builds it afresh from the markers;
    // pausing keeps it for Restart.
    if (forget) {
        seq.Kill();
        seq = {};
    } else if (seq) {
        seq.Pause();
    }
    if (ArrowLight && upPos)
        ArrowLight->GetGameObject().SetLocalPosition(upPos->GetLocalPosition());
}

void Bottle::Reset() {
    if (auto gm = GameManager::Ins()) {
        // Covers the arrows of the whole board, while only this bottle's stack is cleared below.
        for (const Ref<Bottle>& b : gm->bottlesList)
            if (b) b->HideArrow(true);
    }
    thisBallsStack.clear();
}

void Bottle::OnPointerClick(const engine::PointerEvent&) {
    if (State == BottleState::Init || State == BottleState::Finish) return;
    Ref<GameManager> gm = GameManager::Ins();
    if (!gm) return;
    gm->OnBottleClick(Ref<Bottle>(this));
    // Runs after the click is handled, so the refresh sees the board as the click left it.
    gm->RefreshGuideArrows();
}

}  // namespace game
