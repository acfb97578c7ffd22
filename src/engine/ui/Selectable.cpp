/*
 * Derives one visual state from three flags (interactable, pressed, hovered) and paints it on the
 * target graphic. Pointer handlers and SetInteractable change a flag and then call UpdateVisual,
 * which asks GetState and sets the tint and, if configured, the sprite. SetTargetGraphic records
 * the image's sprite first, so that a disabled look can be undone later.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/render/ColorProperty.h"
#include "engine/render/Graphics.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace engine {

// A press is dropped on disabling so that the control does not come back pressed; hovered_ stays,
// since the pointer may still be over it.
void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    UpdateVisual();
}

// The order is the priority: disabled hides a press, and a press hides hovering.
Selectable::State Selectable::GetState() const {
    if (!interactable_) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::SetTargetGraphic(Ref<Graphic> graphic) {
    // The graphic being let go would otherwise keep the tint of the last state.
    if (Graphic* old = targetGraphic_.Get()) old->SetTint(Color::White());
    targetGraphic_ = graphic;
    normalSprite_ = {};
    if (Ref<Image> image =
            graphic ? graphic->GetGameObject().GetComponent<Image>() : Ref<Image>()) {
        // Read before UpdateVisual, which may replace it with the disabled sprite. Whatever the
        // image shows at this moment becomes its normal look.
        normalSprite_ = image->GetSprite();
    }
    UpdateVisual();
}

Color Selectable::GetSubtreeTint() const {
    return !interactable_ && greyWhenDisabled ? kGreyLook : Color::White();
}

void Selectable::UpdateVisual() {
    Graphic* g = targetGraphic_.Get();
    if (!g) return;
    switch (GetState()) {
        case State::Normal:
            g->SetTint(normalColor);
            break;
        case State::Highlighted:
            g->SetTint(highlightedColor);
            break;
        case State::Pressed:
            g->SetTint(pressedColor);
            break;
        case State::Disabled:
            // The grey look already greys the target with the rest of the subtree.
            g->SetTint(greyWhenDisabled ? Color::White() : disabledColor);
            break;
    }
    // Without a disabled sprite the image's sprite is left alone. With one, each update writes it,
    // so a sprite set directly on the image lasts only until the next state change.
    if (disabledSprite) {
        if (auto* image = dynamic_cast<Image*>(g)) {
            image->SetSprite(interactable_ ? normalSprite_ : disabledSprite);
        }
    }
}

void Selectable::OnPointerDown(const PointerEvent&) {
    // A press on a disabled control leaves the flag false.
    pressed_ = interactable_;
    UpdateVisual();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    UpdateVisual();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    hovered_ = true;
    UpdateVisual();
}

// pressed_ is kept, so a control held down while the pointer slides off still looks pressed until
// release.
void Selectable::OnPointerExit(const PointerEvent&) {
    hovered_ = false;
    UpdateVisual();
}

void Selectable::Awake() {
    // Configure only stores the reference, so even a configured graphic goes through the setter to
    // have its sprite recorded.
    SetTargetGraphic(targetGraphic_ ? targetGraphic_ : GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    UpdateVisual();
}

void Selectable::OnDisable() {
    // A release or exit may not arrive while disabled, and stale flags would show when the control
    // returns.
    pressed_ = hovered_ = false;
    UpdateVisual();
}

void Selectable::Configure(const ComponentConfig& config) {
    interactable_ = config.GetBool("interactable", interactable_);
    if (config.Has("targetGraphic")) targetGraphic_ = config.GetComponent<Graphic>("targetGraphic");
    normalColor = ReadColor(config.Get("normalColor"), normalColor);
    highlightedColor = ReadColor(config.Get("highlightedColor"), highlightedColor);
    pressedColor = ReadColor(config.Get("pressedColor"), pressedColor);
    disabledColor = ReadColor(config.Get("disabledColor"), disabledColor);
    greyWhenDisabled = config.GetBool("greyWhenDisabled", greyWhenDisabled);
    if (config.Has("disabledSprite")) {
        std::string_view atlas, name;
        std::string ref = config.GetString("disabledSprite");
        if (SplitSpriteRef(ref, atlas, name)) {
            disabledSprite = GetEngine().GetGraphics().GetSprites().LoadSprite(atlas, name);
        } else {
            // A malformed reference only warns; disabledSprite keeps its former value.
            config.Warn("disabledSprite \"" + ref + "\" is not \"Atlas:Name\"");
        }
    }
}

}  // namespace engine
