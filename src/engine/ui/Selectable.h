#pragma once

// Selectable: the pressable part of every control (buttons, toggles,
// sliders, input fields). It tints its target graphic by state (normal,
// hovered, pressed, disabled) and refuses presses while not interactable.
// A disabled control can also take the grey look: its whole subtree (icon,
// label) draws greyed, and its target image may swap to a disabled sprite.
//
// Template properties (Selectable): "interactable", "targetGraphic" (child
// path; default the Image on the same object), "normalColor",
// "highlightedColor", "pressedColor", "disabledColor", "greyWhenDisabled",
// "disabledSprite": "UI:Btn_Gray".

#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Selectable : public Component,
                   public IInteractable,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    // Interaction
    bool IsInteractable() const override { return interactable_; }
    void SetInteractable(bool on);
    State GetState() const;

    // Look
    Ref<Graphic> GetTargetGraphic() const { return targetGraphic_; }
    void SetTargetGraphic(Ref<Graphic> graphic);
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Grey the whole control while disabled (default on), instead of tinting
    // only the target graphic with disabledColor.
    bool greyWhenDisabled = true;
    SpriteHandle disabledSprite;  // swapped onto the target image while disabled
    // The tint the subtree takes now: grey while disabled with the grey look.
    Color GetSubtreeTint() const;
    static constexpr Color kGreyLook{0.74f, 0.74f, 0.76f, 1.0f};

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Configure(const ComponentConfig& config) override;
    // Re-applies the tint (and sprite swap) for the current state.
    void UpdateVisual();

private:
    Ref<Graphic> targetGraphic_;
    SpriteHandle normalSprite_;
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace engine
