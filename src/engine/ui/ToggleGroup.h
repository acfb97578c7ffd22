#pragma once

// ToggleGroup: at most one of its toggles is on; turning one on turns the others
// off, and unless the group allows switching off, clicking the one that is on
// leaves it on. Toggles join through Toggle::SetGroup (or their "group" property).
//
// Template properties: "allowSwitchOff".

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool IsAllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

    // Membership (Toggle::SetGroup calls these).
    void Register(Ref<Toggle> toggle);
    void Unregister(Ref<Toggle> toggle);
    // Called by a member turned on: the others go off.
    void NotifyToggleOn(Ref<Toggle> toggle, bool notify = true);

    bool AnyTogglesOn() const;
    std::vector<Ref<Toggle>> ActiveToggles() const;
    Ref<Toggle> GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    // With switching off refused, a group with members and none on turns the first on.
    void EnsureValidState();

protected:
    void Configure(const ComponentConfig& config) override;

private:
    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace engine
