#pragma once

// Image: an atlas sprite (or a plain colour when it has none) in its
// rectangle. Simple stretches the picture, Sliced keeps the sprite's 9-slice
// border unstretched (panels, buttons), Filled shows only fillAmount of it
// (progress bars, timers).
//
// Template properties: "sprite": "UI:Btn_Blue" (atlas and name; "UI/Btn_Blue"
// also reads), "color", "imageType": "simple" | "sliced" | "filled", "fillMethod":
// "horizontal" | "vertical" | "radial", "fillOrigin", "fillAmount",
// "fillClockwise", "preserveAspect", "nativeSize" (size the object to the
// sprite), "raycastTarget".

#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };

class Image : public Graphic {
public:
    // Picture
    SpriteHandle GetSprite() const { return sprite_; }
    void SetSprite(SpriteHandle sprite) { sprite_ = sprite; }
    // By atlas and name; false (and no picture) when the atlas lacks it.
    bool SetSprite(std::string_view atlas, std::string_view name);
    // By reference "UI:Btn_Blue".
    bool SetSpriteRef(std::string_view ref);

    // How it fills its rectangle
    ImageType GetType() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    float GetFillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    // Keep the sprite's proportions, centred in the rectangle.
    bool IsPreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }
    // Sizes the object's RectTransform to the sprite's native pixels.
    void SetNativeSize();

    // The rectangle the picture covers (preserveAspect applied), own space.
    Rect DrawnRect(const Rect& rect) const;

    void Draw(Renderer& renderer, const UiPlacement& placement,
              const UiDrawState& state) const override;
    bool Hits(const UiPlacement& placement, Vec2 canvasPoint) const override;

protected:
    void Configure(const ComponentConfig& config) override;

private:
    SpriteHandle sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

// Splits "UI:Name" (or "UI/Name") into atlas and name; false when it has neither.
bool SplitSpriteRef(std::string_view ref, std::string_view& atlas, std::string_view& name);

}  // namespace engine
