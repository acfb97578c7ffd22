#pragma once
// Press feedback for buttons: a target (the button itself unless set) eases
// to its hover value on pointer enter, to its pressed value on pointer down,
// and back to where it rested on pointer up and exit, linearly over
// `duration`. Disabling the button mid-press puts the resting value back at
// once.
//
//   UIButtonScale     hover and pressed are absolute scales (0.95 of unit scale,
//                     not of the resting scale)
//   UIButtonOffset    hover and pressed are added to the resting position
//   UIButtonRotation  hover and pressed Euler angles are added to the resting
//                     angles (the same turn as composing the rotations about z)
//
// UIButtonActivate sets `target` active or inactive (`state`) on a click.

#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace yondo {

class UIButtonFeedback : public engine::Component,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
public:
    engine::Ref<engine::GameObject> tweenTarget;
    engine::Vec3 hover;
    engine::Vec3 pressed;
    float duration = 0.2f;
    bool mStarted = false;

    void OnPointerEnter(const engine::PointerEvent&) override { TweenTo(HoverValue()); }
    void OnPointerExit(const engine::PointerEvent&) override { TweenTo(resting_); }
    void OnPointerDown(const engine::PointerEvent&) override { TweenTo(PressedValue()); }
    void OnPointerUp(const engine::PointerEvent&) override { TweenTo(resting_); }

protected:
    UIButtonFeedback(engine::Vec3 hoverDefault, engine::Vec3 pressedDefault, float durationDefault)
        : hover(hoverDefault), pressed(pressedDefault), duration(durationDefault) {}
    void Start() override;
    void OnDisable() override;

    // The kind's value on the target.
    virtual engine::Vec3 Read() const = 0;
    virtual void Write(engine::Vec3 value) const = 0;
    virtual engine::Tween Make(engine::Vec3 value) const = 0;
    virtual engine::Vec3 HoverValue() const = 0;
    virtual engine::Vec3 PressedValue() const = 0;

    engine::Vec3 resting_;

private:
    void TweenTo(engine::Vec3 value);
    engine::Tween tween_;
};

class UIButtonScale : public UIButtonFeedback {
public:
    UIButtonScale() : UIButtonFeedback({1, 1, 1}, {0.95f, 0.95f, 0.95f}, 0.1f) {}
    engine::Vec3 mScale() const { return resting_; }

protected:
    engine::Vec3 Read() const override;
    void Write(engine::Vec3 value) const override;
    engine::Tween Make(engine::Vec3 value) const override;
    engine::Vec3 HoverValue() const override { return hover; }
    engine::Vec3 PressedValue() const override { return pressed; }
};

class UIButtonOffset : public UIButtonFeedback {
public:
    UIButtonOffset() : UIButtonFeedback({0, 0, 0}, {2, -2, 0}, 0.2f) {}
    engine::Vec3 mPos() const { return resting_; }

protected:
    engine::Vec3 Read() const override;
    void Write(engine::Vec3 value) const override;
    engine::Tween Make(engine::Vec3 value) const override;
    engine::Vec3 HoverValue() const override { return resting_ + hover; }
    engine::Vec3 PressedValue() const override { return resting_ + pressed; }
};

class UIButtonRotation : public UIButtonFeedback {
public:
    UIButtonRotation() : UIButtonFeedback({0, 0, 0}, {0, 0, 0}, 0.2f) {}
    engine::Vec3 mRot() const { return resting_; }

protected:
    engine::Vec3 Read() const override;
    void Write(engine::Vec3 value) const override;
    engine::Tween Make(engine::Vec3 value) const override;
    engine::Vec3 HoverValue() const override { return resting_ + hover; }
    engine::Vec3 PressedValue() const override { return resting_ + pressed; }
};

class UIButtonActivate : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::GameObject> target;
    bool state = true;

    void OnPointerClick(const engine::PointerEvent&) override;
};

}  // namespace yondo
