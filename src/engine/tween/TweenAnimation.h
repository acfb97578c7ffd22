#pragma once

// TweenAnimation: a tween written into a template, so a screen or prefab can
// carry its own small animations (a pulsing button, stars popping in).
//
//   { "type": "TweenAnimation",
//     "properties": { "kind": "Scale", "to": [1.2, 1.2, 1], "duration": 0.5,
//                     "ease": "InBack", "loops": -1, "loopType": "Yoyo" } }
//
// It animates its own object: the transform, or (Fade, Color) the first
// component there that implements IAlphaTarget or IColorTarget. The value the
// object has when the animation first plays is its start; every play runs from
// that start again, so Restart() (what a screen does each time it is shown)
// always looks the same. Unknown names in the properties log one line and keep
// the default.
//
// Register it once at start-up: ComponentRegistry::Register<TweenAnimation>("TweenAnimation").

#include "engine/math/Vec3.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenAnimation : public Component {
public:
    enum class Kind { LocalMove = 0, Move = 1, Scale = 2, LocalRotate = 3, Fade = 4, Color = 5 };

    // Settings, with the template property of the same name.
    Kind kind = Kind::Scale;
    Vec3 to = Vec3::One();                  // LocalMove, Move, Scale, LocalRotate
    Color color = Color::White();           // Color: [r, g, b, a]
    float alpha = 1;                        // Fade
    float duration = 1;                     // seconds per loop
    float delay = 0;                        // seconds
    Ease ease = Ease::OutQuad;              // by name: "OutBounce"
    int loops = 1;                          // -1 = endless
    LoopType loopType = LoopType::Restart;  // "Restart", "Yoyo", "Incremental"
    bool unscaled = false;                  // runs while the game's time scale is 0
    bool relative = false;  // `to` is an offset from the start (moves, rotations, scale)
    bool isFrom = false;    // plays from `to` back to the start
    bool autoPlay = true;   // plays when it starts and again each time it is re-enabled

    // Control
    // Puts the start back and plays forward from it.
    void Restart();
    // Stops; `complete` jumps to the end first.
    void Kill(bool complete = false);
    // Puts the start back and stops.
    void Rewind();
    bool IsPlaying() const { return tween_.IsPlaying(); }
    Tween GetTween() const { return tween_; }

protected:
    void Configure(const ComponentConfig& config) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RecordOrigin();
    void ShowStart();
    Tween MakeTween();

    Tween tween_;
    bool hasOrigin_ = false;
    bool hasStarted_ = false;
    Vec3 originVec_;
    Color originColor_;
    float originAlpha_ = 1;
};

}  // namespace engine
