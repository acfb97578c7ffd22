/*
 * Keeps a list of toggles that exclude one another and switches the rest off when one reports
 * itself on. A toggle reports through NotifyToggleOn and the group answers by calling SetIsOn on
 * the others, which asks the group back whether switching off is allowed; allowSwitchOff_ is
 * raised during those calls so that the answer is yes.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Ref<Toggle> toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) {
        toggles_.push_back(toggle);
    }
}

void ToggleGroup::Unregister(Ref<Toggle> toggle) {
    std::erase(toggles_, toggle);
}

void ToggleGroup::NotifyToggleOn(Ref<Toggle> toggle, bool notify) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    // A copy is walked because listeners run by SetIsOn may add or remove members; the null test
    // covers a toggle destroyed meanwhile.
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_)) {
        if (t != toggle && t && t->IsOn()) {
            // Switched off directly: the group rule that keeps one on is not in play here.
            bool allow = allowSwitchOff_;
            allowSwitchOff_ = true;
            t->SetIsOn(false, notify);
            allowSwitchOff_ = allow;
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Ref<Toggle>> out;
    for (const Ref<Toggle>& t : toggles_) {
        if (t && t->IsOn()) out.push_back(t);
    }
    return out;
}

Ref<Toggle> ToggleGroup::GetFirstActiveToggle() const {
    for (const Ref<Toggle>& t : toggles_) {
        if (t && t->IsOn()) return t;
    }
    return {};
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allow = allowSwitchOff_;
    allowSwitchOff_ = true;
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_)) {
        if (t) t->SetIsOn(false, notify);
    }
    allowSwitchOff_ = allow;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff_ || AnyTogglesOn()) return;
    for (const Ref<Toggle>& t : toggles_) {
        if (t) {
            // Picks the first in joining order and returns at once, so the loop never continues
            // over a list that listeners may have changed.
            t->SetIsOn(true);
            return;
        }
    }
}

void ToggleGroup::Configure(const ComponentConfig& config) {
    allowSwitchOff_ = config.GetBool("allowSwitchOff", allowSwitchOff_);
}

}  // namespace engine
