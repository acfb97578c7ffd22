#pragma once
// Ball: one coloured ball on the board. It knows its colour and how it moves;
// which bottle holds it is the bottles' business.

#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "puzzle/LevelData.h"

namespace game {

enum class BallState : int { Init = 0, Ready = 1, Moving = 2, Finish = 3 };

class Ball : public engine::Component {
public:
    // Colour number colorNum (1-based) in the board's current ball style;
    // stops any running movement. Called again with color + 1 to restyle.
    void Init(int colorNum);
    // Lift movement: to pos in 0.5 s with an out-bounce, sound "BallUp".
    void MoveTo(engine::Vec3 pos);
    // Drop movement: to posTemp in 0.15 s linear, then to posEnd in 0.5 s
    // with an out-bounce; sound "BallFly" on every call.
    void MoveTo(engine::Vec3 posTemp, engine::Vec3 posEnd);
    // Stops the movement where the ball is.
    void StopMove() { moveTween.Kill(); }
    // The colour number as the level data writes it.
    int ColorNum() const { return static_cast<int>(color) + 1; }

    BallColor color = BallColor::empty;  // colour number - 1
    BallState ballState = BallState::Init;
    engine::Ref<engine::SpriteRenderer> image;  // the picture; this object's when unset
    engine::Sequence moveTween;                 // the movement started last, or none

    static constexpr float LIFT_TIME = 0.5f;
    static constexpr float DROP_FLY_TIME = 0.15f;
    static constexpr float DROP_FALL_TIME = 0.5f;

protected:
    void Awake() override;
};

}  // namespace game
