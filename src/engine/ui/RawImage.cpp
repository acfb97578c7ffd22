/*
 * Looks a texture up by path in the engine's sprites and submits it as one sprite over the
 * placement's rectangle, tinted with the final colour.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

bool RawImage::SetTexture(std::string_view path) {
    // When the load gives an empty handle, the old texture is gone too and Draw shows nothing.
    texture_ = GetEngine().GetGraphics().GetSprites().LoadTexture(path);
    return static_cast<bool>(texture_);
}

void RawImage::Draw(Renderer& renderer, const UiPlacement& placement,
                    const UiDrawState& state) const {
    if (!texture_) return;
    SpriteDraw d;
    d.sprite = texture_;
    d.rect = placement.rect;
    d.transform = placement.toCanvas;
    d.color = FinalColor(state);
    if (d.color.a > 0) renderer.DrawSprite(d);
}

void RawImage::Configure(const ComponentConfig& config) {
    ConfigureGraphic(config);
    if (config.Has("texture")) SetTexture(config.GetString("texture"));
}

}  // namespace engine
