/*
 * Resolves a sprite reference, then draws the sprite in its object's rectangle as a simple, sliced
 * or filled image. Drawing and hit testing both go through DrawnRect, so taps match the
 * aspect-corrected box that is shown. Configure feeds template values through the same setters
 * that game code uses.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Splits at the first colon, or at the last slash when there is no colon: "ui/icons/ok" gives
// "ui/icons" and "ok". An empty half fails and leaves the outputs untouched. The results are views
// into ref, so they must not outlive its text.
bool SplitSpriteRef(std::string_view ref, std::string_view& atlas, std::string_view& name) {
    size_t cut = ref.find(':');
    if (cut == std::string_view::npos) cut = ref.rfind('/');
    if (cut == std::string_view::npos || cut == 0 || cut + 1 >= ref.size()) return false;
    atlas = ref.substr(0, cut);
    name = ref.substr(cut + 1);
    return true;
}

bool Image::SetSprite(std::string_view atlas, std::string_view name) {
    sprite_ = GetEngine().GetGraphics().GetSprites().LoadSprite(atlas, name);
    return static_cast<bool>(sprite_);
}

bool Image::SetSpriteRef(std::string_view ref) {
    std::string_view atlas, name;
    if (!SplitSpriteRef(ref, atlas, name)) {
        Log::Warning("ui", GetGameObject().GetPath() + ": sprite \"" + std::string(ref) +
                               "\" is not \"Atlas:Name\"");
        // A malformed reference clears the previous sprite instead of leaving it on show.
        sprite_ = {};
        return false;
    }
    return SetSprite(atlas, name);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    Ref<RectTransform> rt = GetComponent<RectTransform>();
    if (!rt || !sprite_) return;
    Vec2 native = GetEngine().GetGraphics().GetSprites().NativeSize(sprite_);
    // Pin the anchors so sizeDelta is the size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = native;
}

// Fits the sprite inside rect and centres it: a 100x50 sprite in a 200x200 box scales by min(2, 4)
// = 2 and draws at 200x100, with 50 free above and below.
Rect Image::DrawnRect(const Rect& rect) const {
    if (!preserveAspect_ || !sprite_ || rect.IsEmpty()) return rect;
    Vec2 native = GetEngine().GetGraphics().GetSprites().NativeSize(sprite_);
    if (native.x <= 0 || native.y <= 0) return rect;
    float scale = std::min(rect.width / native.x, rect.height / native.y);
    float w = native.x * scale, h = native.y * scale;
    return {rect.CenterX() - w * 0.5f, rect.CenterY() - h * 0.5f, w, h};
}

void Image::Draw(Renderer& renderer, const UiPlacement& placement, const UiDrawState& state) const {
    SpriteDraw d;
    d.sprite = sprite_;
    d.rect = DrawnRect(placement.rect);
    d.transform = placement.toCanvas;
    d.color = FinalColor(state);
    if (d.color.a <= 0) return;
    d.sliced = type_ == ImageType::Sliced;
    if (type_ == ImageType::Filled) {
        d.filled = true;
        d.fillMethod = fillMethod_;
        d.fillOrigin = fillOrigin_;
        d.fillAmount = fillAmount_;
        d.fillClockwise = fillClockwise_;
        if (fillAmount_ <= 0) return;
    }
    renderer.DrawSprite(d);
}

// The fill amount plays no part here, so the unfilled part of an image still takes hits, while the
// margins left by preserveAspect do not.
bool Image::Hits(const UiPlacement& placement, Vec2 canvasPoint) const {
    UiPlacement shown{DrawnRect(placement.rect), placement.toCanvas};
    return shown.Contains(canvasPoint);
}

void Image::Configure(const ComponentConfig& config) {
    ConfigureGraphic(config);
    if (config.Has("sprite")) SetSpriteRef(config.GetString("sprite"));
    // Unlike the other settings, an absent imageType or fillMethod resets to its default rather
    // than keeping the current value; unknown names do the same.
    std::string type = config.GetString("imageType", "simple");
    type_ = type == "sliced"   ? ImageType::Sliced
            : type == "filled" ? ImageType::Filled
                               : ImageType::Simple;
    std::string method = config.GetString("fillMethod", "horizontal");
    fillMethod_ = method == "vertical" ? FillMethod::Vertical
                  : method == "radial" ? FillMethod::Radial360
                                       : FillMethod::Horizontal;
    fillOrigin_ = config.GetInt("fillOrigin", fillOrigin_);
    SetFillAmount(config.GetFloat("fillAmount", fillAmount_));
    fillClockwise_ = config.GetBool("fillClockwise", fillClockwise_);
    preserveAspect_ = config.GetBool("preserveAspect", preserveAspect_);
    // Has to follow the sprite load, because SetNativeSize does nothing without a sprite.
    if (config.GetBool("nativeSize")) SetNativeSize();
}

}  // namespace engine
