#pragma once

// Toggle: an on/off control (check boxes, switches, tabs). A click flips it;
// `graphic` shows while on and `offGraphic` while off (a tab's lit and dim
// faces). In a ToggleGroup at most one toggle is on; turning one on turns the
// others off, and unless the group allows switching off, clicking the one
// that is on leaves it on.
//
// Template properties: "isOn", "graphic", "offGraphic" (child paths),
// "group" (path of the object with the ToggleGroup), plus Selectable's.

#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Sets the state; onValueChanged runs when it changed and notify is set.
    void SetIsOn(bool on, bool notify = true);

    Ref<ToggleGroup> GetGroup() const { return group_; }
    void SetGroup(Ref<ToggleGroup> group);
    void SetGraphic(Ref<Graphic> onGraphic, Ref<Graphic> offGraphic = {});

    void OnPointerClick(const PointerEvent& event) override;
    // Clicks as a tap would, if active and interactable.
    void Press();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Configure(const ComponentConfig& config) override;

private:
    void ShowState();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
    Ref<Graphic> offGraphic_;
};

}  // namespace engine
