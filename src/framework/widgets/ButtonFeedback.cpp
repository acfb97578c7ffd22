/*
 * Animates a button's target object and puts it back when the button is disabled. The base keeps
 * the running tween and the resting value; the scale, offset and rotation classes supply Read,
 * Write and Make for their own property. Start must run first, as it settles the target and reads
 * the resting value. UIButtonActivate stands apart and sets an object's active state on a click.
 */
#include "framework/widgets/ButtonFeedback.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/ObjectTweens.h"

namespace yondo {

using engine::Vec3;

void UIButtonFeedback::Start() {
    if (mStarted) return;
    mStarted = true;
    if (!tweenTarget) tweenTarget = engine::Ref<engine::GameObject>(GetGameObject());
    resting_ = Read();
}

void UIButtonFeedback::TweenTo(Vec3 value) {
    if (!mStarted || !tweenTarget) return;
    // One tween at a time; a second would pull the same property towards another value.
    tween_.Kill();
    tween_ = Make(value).SetEase(engine::Ease::Linear);
}

void UIButtonFeedback::OnDisable() {
    // Before Start, resting_ holds nothing read from the target, so there is nothing to restore.
    if (!mStarted || !tweenTarget) return;
    tween_.Kill();
    Write(resting_);
}

Vec3 UIButtonScale::Read() const {
    return tweenTarget->GetLocalScale();
}
void UIButtonScale::Write(Vec3 value) const {
    tweenTarget->SetLocalScale(value);
}
engine::Tween UIButtonScale::Make(Vec3 value) const {
    return engine::Tweens::Scale(tweenTarget, value, duration);
}

Vec3 UIButtonOffset::Read() const {
    return tweenTarget->GetLocalPosition();
}
void UIButtonOffset::Write(Vec3 value) const {
    tweenTarget->SetLocalPosition(value);
}
engine::Tween UIButtonOffset::Make(Vec3 value) const {
    return engine::Tweens::LocalMove(tweenTarget, value, duration);
}

Vec3 UIButtonRotation::Read() const {
    return tweenTarget->GetLocalEulerAngles();
}
void UIButtonRotation::Write(Vec3 value) const {
    tweenTarget->SetLocalEulerAngles(value);
}
engine::Tween UIButtonRotation::Make(Vec3 value) const {
    return engine::Tweens::LocalRotate(tweenTarget, value, duration);
}

void UIButtonActivate::OnPointerClick(const engine::PointerEvent&) {
    if (target) target->SetActive(state);
}

}  // namespace yondo
