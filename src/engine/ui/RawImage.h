#pragma once

// RawImage: a texture by path (wallpapers, QR codes), stretched over its
// rectangle.
//
// Template properties: "texture": "Style_WallPaper/Style1_WallPaper", plus the
// Graphic's ("color", "raycastTarget").

#include <string_view>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    SpriteHandle GetTexture() const { return texture_; }
    void SetTexture(SpriteHandle texture) { texture_ = texture; }
    // By resource path; false when there is no such picture.
    bool SetTexture(std::string_view path);

    void Draw(Renderer& renderer, const UiPlacement& placement,
              const UiDrawState& state) const override;

protected:
    void Configure(const ComponentConfig& config) override;

private:
    SpriteHandle texture_;
};

}  // namespace engine
