#pragma once

// CanvasGroup: transparency and input for a whole subtree. Alpha multiplies
// down the tree (a group at 0.5 inside one at 0.5 draws at 0.25);
// interactable false refuses presses on everything below; blocksRaycasts
// false makes the subtree invisible to the hit test, so taps reach whatever
// lies beneath (the board under a fading tip).
//
// Template properties: "alpha", "interactable", "blocksRaycasts",
// "ignoreParentGroups".

#include "engine/input/Input.h"
#include "engine/render/AlphaTarget.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component, public IAlphaTarget, public IInteractable {
public:
    float GetAlpha() const override { return alpha_; }
    void SetAlpha(float alpha) override;  // clamped to 0..1
    bool IsInteractable() const override { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool IsBlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    // Starts the alpha product afresh here instead of multiplying the parents'.
    bool IsIgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

protected:
    void Configure(const ComponentConfig& config) override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
