#pragma once

// Pictures as SDL textures, rasterised from SVG at the size they are shown
// (PNG loaded as is). A sprite drawn at several sizes keeps one texture per
// quarter-octave step of its on-screen size, so a scale tween does not
// rasterise every frame and a shrunken sprite does not shimmer.

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/Sprite.h"

namespace engine {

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

    // Stretched copies (software renderer only). Stretching a picture with
    // filtering is the dearest thing the software renderer does, and a 9-slice
    // middle or a picture drawn at a size between raster steps is stretched
    // again every frame. Instead, a part asked for at the same size again (in
    // the same frame or the next) is stretched once into its own texture,
    // which is then copied 1:1 with the same pixels the stretch would have
    // made. A size seen once, as a tween passes through it, makes no copy.
    //
    // The copy of part `src` of `texture` (one made here) at w x h pixels, or
    // null when there is none (yet): draw the stretch as usual then. Valid
    // until the next EndFrame. `now` makes the copy even for a size seen first
    // (a stretch cut short by a clip would not match the whole one).
    SDL_Texture* Stretched(SDL_Texture* texture, const SDL_Rect& src, int w, int h,
                           bool now = false);
    // Forgets stretched copies not drawn for a while; call once per painted frame.
    void EndFrame();
    size_t GetStretchedCount() const;                        // copies made and kept
    static constexpr int kStretchedKeepFrames = 120;         // unused this long: dropped
    static constexpr int64_t kMaxStretchedPixels = 1 << 23;  // 32 MB; past it all are dropped

    // Drops every texture, e.g. when the window's scale changes.
    void Clear();
    size_t Count() const { return textures_.size(); }

private:
    SDL_Texture* Load(const Sprite& sprite, float step);
    void DropStretched(uint64_t source);

    struct StretchKey {
        uint64_t source;  // serial of the texture in made_
        int x, y, w, h;   // part of the source
        int width, height;
        bool operator==(const StretchKey&) const = default;
    };
    struct StretchKeyHash {
        size_t operator()(const StretchKey& k) const;
    };
    struct StretchEntry {
        SDL_Texture* texture = nullptr;  // null: seen once, not made yet
        int64_t lastFrame = -2;          // never "the frame before" a new entry
    };

    SDL_Renderer* renderer_;
    SpriteLibrary& library_;
    std::unordered_map<uint64_t, SDL_Texture*> textures_;  // (id, step) -> texture; null = failed
    std::unordered_set<SDL_Texture*> opaque_;
    std::unordered_map<uint64_t, uint32_t> versions_;  // made pictures: the version uploaded
    // Every live texture from Load, with a serial number never reused: stretched
    // copies are keyed by it, as SDL may hand a freed texture's address to the next.
    std::unordered_map<SDL_Texture*, uint64_t> made_;
    uint64_t nextSerial_ = 1;
    std::unordered_map<StretchKey, StretchEntry, StretchKeyHash> stretched_;
    int64_t frame_ = 0;
    int64_t stretchedPixels_ = 0;
    bool software_ = false;
};

}  // namespace engine
