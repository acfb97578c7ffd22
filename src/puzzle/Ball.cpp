/*
 * Sets a ball's picture and colour and runs its lift and drop tweens. Init must come first: it
 * sets the Ready state that both MoveTo overloads demand before they move anything. The movements
 * share moveTween, which is killed before it is replaced, so an old tween does not pull against a
 * new one.
 */
#include "puzzle/Ball.h"

#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/ObjectTweens.h"
#include "puzzle/GameManager.h"

namespace game {

using engine::Ease;
using engine::Vec3;

void Ball::Awake() {
    if (!image) image = GetComponent<engine::SpriteRenderer>();
}

void Ball::Init(int colorNum) {
    if (!image) image = GetComponent<engine::SpriteRenderer>();
    const int style = GameManager::Ins() ? GameManager::Ins()->currentBallID : 1;
    if (image) {
        image->SetSprite("UI",
                         "Style" + std::to_string(style) + "_Ball" + std::to_string(colorNum));
    }
    // Stored zero-based: colour number 3 in style 2 asks for "Style2_Ball3" and stores 2.
    color = static_cast<BallColor>(colorNum - 1);
    ballState = BallState::Ready;
    moveTween.Kill();
}

void Ball::MoveTo(Vec3 pos) {
    if (ballState != BallState::Ready) return;
    // A newer movement takes over, so the ball always ends at the latest target.
    moveTween.Kill();
    engine::Ref<engine::GameObject> self(&GetGameObject());
    moveTween = engine::Tweens::Sequence();
    moveTween.Append(engine::Tweens::Move(self, pos, LIFT_TIME).SetEase(Ease::OutBounce))
        .SetTarget(self);
    if (auto gm = GameManager::Ins()) gm->GetServices().PlaySound("BallUp");
}

void Ball::MoveTo(Vec3 posTemp, Vec3 posEnd) {
    // Comes before the state check, so the sound plays even for a ball that is not Ready and stays
    // put.
    if (auto gm = GameManager::Ins()) gm->GetServices().PlaySound("BallFly");
    if (ballState != BallState::Ready) return;
    moveTween.Kill();
    engine::Ref<engine::GameObject> self(&GetGameObject());
    moveTween = engine::Tweens::Sequence();
    moveTween.Append(engine::Tweens::Move(self, posTemp, DROP_FLY_TIME).SetEase(Ease::Linear))
        .Append(engine::Tweens::Move(self, posEnd, DROP_FALL_TIME).SetEase(Ease::OutBounce))
        .SetTarget(self);
}

}  // namespace game
