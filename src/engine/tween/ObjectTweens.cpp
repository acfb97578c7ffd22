#include "engine/tween/ObjectTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// A tween of one transform value of `target`, read and written through the
// given members; the tween is the object's, so it dies with it.
template <class T, class Get, class Set>
Tween TransformTween(Ref<GameObject> target, Get get, Set set, const T& end, float duration) {
    return Tweens::Manager()
        .To([target, get] { return (*target.*get)(); },
            [target, set](const T& v) { (*target.*set)(v); }, end, duration)
        .SetTarget(target);
}

// One axis of a Vec3 member, the other two left as they are at every step.
template <class Get, class Set>
Tween AxisTween(Ref<GameObject> target, Get get, Set set, float Vec3::*axis, float end,
                float duration) {
    return Tweens::Manager()
        .To([target, get, axis] { return (*target.*get)().*axis; },
            [target, get, set, axis](const float& v) {
                Vec3 p = (*target.*get)();
                p.*axis = v;
                (*target.*set)(p);
            },
            end, duration)
        .SetTarget(target);
}

// Where a shake is at its i-th turn of `turns`: still at the ends, between
// them a fixed spiral (the golden angle apart, so no two turns line up) that
// shrinks to nothing. Fixed rather than random, so replays look the same.
Vec3 ShakeOffset(int i, int turns, float strength) {
    if (i <= 0 || i >= turns) return {};
    constexpr float kGoldenAngle = 2.39996323f;
    float amplitude = strength * (1 - float(i) / turns);
    return {std::cos(i * kGoldenAngle) * amplitude, std::sin(i * kGoldenAngle) * amplitude, 0};
}

}  // namespace

namespace Tweens {

Tween Move(Ref<GameObject> target, Vec3 world, float duration) {
    return TransformTween(target, &GameObject::GetPosition, &GameObject::SetPosition, world,
                          duration);
}

Tween MoveX(Ref<GameObject> target, float worldX, float duration) {
    return AxisTween(target, &GameObject::GetPosition, &GameObject::SetPosition, &Vec3::x, worldX,
                     duration);
}

Tween MoveY(Ref<GameObject> target, float worldY, float duration) {
    return AxisTween(target, &GameObject::GetPosition, &GameObject::SetPosition, &Vec3::y, worldY,
                     duration);
}

Tween LocalMove(Ref<GameObject> target, Vec3 local, float duration) {
    return TransformTween(target, &GameObject::GetLocalPosition, &GameObject::SetLocalPosition,
                          local, duration);
}

Tween LocalMoveX(Ref<GameObject> target, float localX, float duration) {
    return AxisTween(target, &GameObject::GetLocalPosition, &GameObject::SetLocalPosition, &Vec3::x,
                     localX, duration);
}

Tween LocalMoveY(Ref<GameObject> target, float localY, float duration) {
    return AxisTween(target, &GameObject::GetLocalPosition, &GameObject::SetLocalPosition, &Vec3::y,
                     localY, duration);
}

Tween Scale(Ref<GameObject> target, Vec3 localScale, float duration) {
    return TransformTween(target, &GameObject::GetLocalScale, &GameObject::SetLocalScale,
                          localScale, duration);
}

Tween Scale(Ref<GameObject> target, float uniformScale, float duration) {
    return Scale(target, Vec3(uniformScale, uniformScale, uniformScale), duration);
}

Tween LocalRotate(Ref<GameObject> target, Vec3 localEulerDegrees, float duration) {
    return TransformTween(target, &GameObject::GetLocalEulerAngles,
                          &GameObject::SetLocalEulerAngles, localEulerDegrees, duration);
}

Tween RotateZ(Ref<GameObject> target, float worldDegrees, float duration) {
    return TransformTween(target, &GameObject::GetRotationZ, &GameObject::SetRotationZ,
                          worldDegrees, duration);
}

Tween Shake(Ref<GameObject> target, float strength, float duration, int vibrato) {
    struct Origin {
        bool taken = false;
        Vec3 position;
    };
    auto origin = std::make_shared<Origin>();
    int turns = std::max(1, int(std::lround(std::max(0, vibrato) * duration)));
    return Manager()
        .FromTo(
            [target, origin, turns, strength](const float& t) {
                if (!origin->taken) {
                    origin->taken = true;
                    origin->position = target->GetLocalPosition();
                }
                float leg = std::clamp(t, 0.0f, 1.0f) * turns;
                int i = std::min(int(leg), turns);
                Vec3 offset = Vec3::Lerp(ShakeOffset(i, turns, strength),
                                         ShakeOffset(i + 1, turns, strength), leg - i);
                target->SetLocalPosition(origin->position + offset);
            },
            0.0f, 1.0f, duration)
        .SetEase(Ease::Linear)
        .SetTarget(target);
}

}  // namespace Tweens

}  // namespace engine
