/*
 * Holds an on/off state, shows it by enabling one of two graphics and reports changes to
 * listeners. A tap runs from OnPointerClick through Press to SetIsOn, which checks with the group
 * before switching off, or has it switch the others off, and then raises onValueChanged. The
 * toggle is on its group's list while active and enabled: OnEnable joins, OnDisable and OnDestroy
 * leave.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) {
        ShowState();
        return;
    }
    if (!on && group_ && !group_->IsAllowSwitchOff() && IsActiveAndEnabled() &&
        group_->GetFirstActiveToggle() == Ref<Toggle>(this) &&
        group_->ActiveToggles().size() == 1) {
        // The last one on in a group that must keep one: stays on.
        return;
    }
    isOn_ = on;
    // isOn_ is already set, and the group switches the others off, running their listeners, before
    // this toggle's own listeners run.
    if (on && group_ && IsActiveAndEnabled()) group_->NotifyToggleOn(Ref<Toggle>(this), notify);
    ShowState();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(Ref<ToggleGroup> group) {
    if (group == group_) return;
    if (ToggleGroup* old = group_.Get()) old->Unregister(Ref<Toggle>(this));
    group_ = group;
    if (ToggleGroup* g = group_.Get(); g && IsActiveAndEnabled()) {
        g->Register(Ref<Toggle>(this));
        if (isOn_) g->NotifyToggleOn(Ref<Toggle>(this));
    }
}

void Toggle::SetGraphic(Ref<Graphic> onGraphic, Ref<Graphic> offGraphic) {
    graphic_ = onGraphic;
    offGraphic_ = offGraphic;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
    if (Graphic* g = offGraphic_.Get()) g->SetEnabled(!isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    Press();
}

void Toggle::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowState();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->Register(Ref<Toggle>(this));
        // Coming back in the on state turns the others off without raising events, so the toggle
        // enabled last wins.
        if (isOn_) g->NotifyToggleOn(Ref<Toggle>(this), false);
    }
    ShowState();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.Get()) g->Unregister(Ref<Toggle>(this));
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(Ref<Toggle>(this));
}

void Toggle::Configure(const ComponentConfig& config) {
    Selectable::Configure(config);
    // The fields are set directly: no listener runs and the group is not joined here, which is
    // left to OnEnable.
    isOn_ = config.GetBool("isOn", isOn_);
    if (config.Has("graphic")) graphic_ = config.GetComponent<Graphic>("graphic");
    if (config.Has("offGraphic")) offGraphic_ = config.GetComponent<Graphic>("offGraphic");
    if (config.Has("group")) group_ = config.GetComponent<ToggleGroup>("group");
}

}  // namespace engine
