#pragma once

// Graphic: the base of everything the UI draws (images, raw images, texts).
// A graphic draws in its object's rectangle, tinted by its colour, by the tint
// of the selectable that drives it (press, disabled) and by the transparency
// groups above it. A raycast target makes taps on its rectangle find its
// object (the UI system's hit test).

#include "engine/render/Color.h"
#include "engine/render/ColorTarget.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Renderer;
class ComponentConfig;

// What the tree above hands a graphic while drawing.
struct UiDrawState {
    float alpha = 1.0f;           // product of the transparency groups above
    Color tint = Color::White();  // grey look of a disabled control above
};

class Graphic : public Component, public IColorTarget {
public:
    // Look
    Color GetColor() const override { return color_; }
    void SetColor(Color color) override { color_ = color; }
    // Multiplies the colour; owned by a Selectable driving this graphic.
    Color GetTint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    // Hit testing
    bool IsRaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // Whether a canvas point lands on what this graphic covers.
    virtual bool Hits(const UiPlacement& placement, Vec2 canvasPoint) const {
        return placement.Contains(canvasPoint);
    }

    // Drawing, called by the UI system in tree order.
    virtual void Draw(Renderer& renderer, const UiPlacement& placement,
                      const UiDrawState& state) const = 0;

protected:
    Color FinalColor(const UiDrawState& state) const {
        Color c = color_ * tint_ * state.tint;
        c.a *= state.alpha;
        return c;
    }
    // Reads "color" and "raycastTarget".
    void ConfigureGraphic(const ComponentConfig& config);

    bool raycastTarget_ = true;

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
};

}  // namespace engine
