#pragma once

// Tweens of scene objects and components, held by handle: a tween whose
// object or component is destroyed ends quietly, and KillTweensOf(object)
// finds it.
//
//   Tweens::Move(ball, bottle->GetPosition(), 0.5f).SetEase(Ease::OutBounce);
//   Tweens::Fade(canvasGroup, 1, 0.2f).SetUpdate(true);
//   Tweens::ColorTo(image, Color::White(), 0.5f).SetLoops(30, LoopType::Yoyo);
//
// Every tween starts from the value the object has when the tween starts
// (the frame it is created, or the end of its delay or of the steps before it
// in a sequence). Rotations tween Euler angles as numbers: 350 -> 10 turns
// 340 degrees back, not 20 forward.

#include <concepts>

#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/render/AlphaTarget.h"
#include "engine/render/Color.h"
#include "engine/render/ColorTarget.h"
#include "engine/render/Vec2.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class GameObject;

// A component with a colour (sprites, images, texts): GetColor() and SetColor(Color).
template <class C>
concept ColorTweenable = requires(C& c, const C& cc, Color color) {
    { cc.GetColor() } -> std::convertible_to<Color>;
    c.SetColor(color);
};

// A component with a transparency of its own (canvas groups): GetAlpha() and SetAlpha(float).
template <class C>
concept AlphaTweenable = requires(C& c, const C& cc, float alpha) {
    { cc.GetAlpha() } -> std::convertible_to<float>;
    c.SetAlpha(alpha);
};

// A component placed by anchors (rect transforms): GetAnchoredPosition() and
// SetAnchoredPosition(Vec2).
template <class C>
concept AnchorTweenable = requires(C& c, const C& cc, Vec2 p) {
    { cc.GetAnchoredPosition() } -> std::convertible_to<Vec2>;
    c.SetAnchoredPosition(p);
};

namespace Tweens {

// Transform: world position
Tween Move(Ref<GameObject> target, Vec3 world, float duration);
Tween MoveX(Ref<GameObject> target, float worldX, float duration);
Tween MoveY(Ref<GameObject> target, float worldY, float duration);
// Transform: local values
Tween LocalMove(Ref<GameObject> target, Vec3 local, float duration);
Tween LocalMoveX(Ref<GameObject> target, float localX, float duration);
Tween LocalMoveY(Ref<GameObject> target, float localY, float duration);
Tween Scale(Ref<GameObject> target, Vec3 localScale, float duration);
Tween Scale(Ref<GameObject> target, float uniformScale, float duration);
Tween LocalRotate(Ref<GameObject> target, Vec3 localEulerDegrees, float duration);
Tween RotateZ(Ref<GameObject> target, float worldDegrees, float duration);
// Shakes the local position in x and y around where it is when the shake
// starts, `vibrato` turns a second, dying away, and ends exactly there.
Tween Shake(Ref<GameObject> target, float strength, float duration, int vibrato = 10);

// Anchored position of a rect transform, in canvas pixels.
template <AnchorTweenable C>
Tween AnchorMove(const Ref<C>& target, Vec2 anchored, float duration) {
    return Manager()
        .To([target] { return Vec2(target->GetAnchoredPosition()); },
            [target](const Vec2& p) { target->SetAnchoredPosition(p); }, anchored, duration)
        .SetTarget(target);
}

// Colour of a component, all four channels.
template <ColorTweenable C>
Tween ColorTo(const Ref<C>& target, Color color, float duration) {
    return Manager()
        .To([target] { return Color(target->GetColor()); },
            [target](const Color& c) { target->SetColor(c); }, color, duration)
        .SetTarget(target);
}

// Transparency of a component: its own alpha when it has one, else its colour's.
template <class C>
requires AlphaTweenable<C> || ColorTweenable<C> Tween Fade(const Ref<C>& target, float alpha,
                                                           float duration) {
    if constexpr (AlphaTweenable<C>) {
        return Manager()
            .To([target] { return float(target->GetAlpha()); },
                [target](const float& a) { target->SetAlpha(a); }, alpha, duration)
            .SetTarget(target);
    } else {
        return Manager()
            .To([target] { return Color(target->GetColor()).a; },
                [target](const float& a) {
                    Color c = target->GetColor();
                    c.a = a;
                    target->SetColor(c);
                },
                alpha, duration)
            .SetTarget(target);
    }
}

}  // namespace Tweens

}  // namespace engine
