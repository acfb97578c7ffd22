#pragma once
// Bottle: one tube of the board, a stack of at most four balls. It places,
// lifts, drops and returns balls, derives its state from what it holds and
// celebrates its completion once.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/math/Vec3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "puzzle/Ball.h"
#include "solver/BoardLimits.h"

namespace game {

enum class BottleState : int { Init = 0, Ready = 1, Full = 2, Finish = 3, Empty = 4 };

class Bottle : public engine::Component, public engine::IPointerClickHandler {
public:
    // Set-up
    // Empty stack, slots in order, state Empty.
    void Init();
    // Places a ball in the next slot without animation (set-up).
    void AddBall(engine::Ref<Ball> ball);

    // Moves
    // The player's move onto this bottle: recorded for undo, then dropped.
    void PushBall(engine::Ref<Bottle> fromBottle, engine::Ref<Ball> ball);
    // Animated drop into the next slot, through the lift point.
    void PushBall(engine::Ref<Ball> ball);
    // The props' placement: straight to its new slot; the caller refreshes.
    void PushBallbyTransformBall(engine::Ref<Ball> ball);
    // Lifts the top ball to the lift point and returns it. Needs a ball.
    engine::Ref<Ball> PeekBall();
    // The top ball, unmoved. Needs a ball.
    engine::Ref<Ball> GetPeekBall();
    int GetBallNum() const { return static_cast<int>(thisBallsStack.size()); }
    // Removes the top ball. Needs a ball.
    engine::Ref<Ball> PopBall(bool isNeedRefreshState);
    // Whether the ball may land here: never on Full, always on Empty, else on its colour.
    bool CanMoveTo(const engine::Ref<Ball>& ball) const;
    // The lifted ball back into the top occupied slot.
    void GoBack();
    // World position of the next free slot, and of the top occupied one.
    engine::Vec3 FindPosition() const;
    engine::Vec3 FindOriginPosition() const;

    // State from the balls; Finish plays the completion once and, when asked,
    // starts the controller's win check.
    void ReFreshState(bool isCheckWin);

    // Looks
    void BottleStyleChange();
    // Guide arrow: shows it bobbing between downPos and upPos, or hides and pauses it.
    void ShowArrow();
    void HideArrow(bool forget);

    // Hides every bottle's arrow, then empties this one.
    void Reset();

    void OnPointerClick(const engine::PointerEvent& event) override;

    // Fields
    BottleState State = BottleState::Init;
    engine::Ref<engine::GameObject> BallOnClickPOS;
    engine::Ref<engine::GameObject> BallPos1, BallPos2, BallPos3, BallPos4;
    engine::Ref<engine::SpriteRenderer> image;
    engine::Ref<engine::SpriteRenderer> ArrowLight;
    engine::Ref<engine::GameObject> downPos, upPos;
    int number = 0;
    int numberBallBefore = 0;
    std::vector<engine::Ref<Ball>> thisBallsStack;  // bottom first
    std::vector<engine::Ref<engine::GameObject>> posList;
    engine::Ref<Ball> peekBall;
    bool isPlayerFX = false;
    engine::Sequence seq;
    float value = 0;

protected:
    void Awake() override;

private:
    engine::Vec3 SlotPosition(int index) const;
    engine::Ref<engine::GameObject> Slot(int index) const;
    void PlayCompletion();
};

}  // namespace game
