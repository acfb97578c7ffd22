#include "engine/tween/ObjectTweens.h"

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

}  // namespace Tweens

}  // namespace engine
