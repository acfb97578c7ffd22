#pragma once

#include <SDL.h>

#include <unordered_map>
#include <unordered_set>

#include "engine/render/Sprite.h"

namespace engine {

// Pictures as SDL textures, rasterised from SVG at the size they are shown
// (PNG loaded as is). A sprite drawn at several sizes keeps one texture per
// quarter-octave step of its on-screen size, so a scale tween does not
// rasterise every frame and a shrunken sprite does not shimmer.
class SdlSprites {
public:
    SdlSprites(SDL_Renderer* renderer, SpriteLibrary& library);
    ~SdlSprites();
    SdlSprites(const SdlSprites&) = delete;
    SdlSprites& operator=(const SdlSprites&) = delete;

    // The texture for `sprite` shown at `pixelScale` window pixels per native
    // pixel. Null (logged once per sprite) when the picture cannot be decoded.
    SDL_Texture* Get(SpriteHandle sprite, float pixelScale);
    // The step a scale falls in: the next power of 2^(1/4) up, from 1/8 to 8.
    static float Step(float pixelScale);

    // Whether every pixel of a texture made here is fully opaque (a wallpaper):
    // such a picture may be copied without blending.
    bool IsOpaque(SDL_Texture* texture) const { return opaque_.count(texture) > 0; }

    // Drops every texture, e.g. when the window's scale changes.
    void Clear();
    size_t Count() const { return textures_.size(); }

private:
    SDL_Texture* Load(const Sprite& sprite, float step);

    SDL_Renderer* renderer_;
    SpriteLibrary& library_;
    std::unordered_map<uint64_t, SDL_Texture*> textures_;  // (id, step) -> texture; null = failed
    std::unordered_set<SDL_Texture*> opaque_;
    std::unordered_map<uint64_t, uint32_t> versions_;  // made pictures: the version uploaded
};

}  // namespace engine
