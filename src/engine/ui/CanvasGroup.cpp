/*
 * Clamps the group's alpha and loads its settings, with the current values as defaults.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/resources/ComponentRegistry.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

void CanvasGroup::Configure(const ComponentConfig& config) {
    // Goes through SetAlpha so that a template value of 1.5 ends up as 1.
    SetAlpha(config.GetFloat("alpha", alpha_));
    interactable_ = config.GetBool("interactable", interactable_);
    blocksRaycasts_ = config.GetBool("blocksRaycasts", blocksRaycasts_);
    ignoreParentGroups_ = config.GetBool("ignoreParentGroups", ignoreParentGroups_);
}

}  // namespace engine
