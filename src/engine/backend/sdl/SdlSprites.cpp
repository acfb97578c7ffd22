#include "engine/backend/sdl/SdlSprites.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Textures beyond this are refused by some renderers; pictures are clamped to it.
constexpr int kMaxTextureSide = 4096;
}  // namespace

SdlSprites::SdlSprites(SDL_Renderer* renderer, SpriteLibrary& library)
    : renderer_(renderer), library_(library) {
    SDL_RendererInfo info{};
    // A GPU stretches for free; only the software renderer gains from copies.
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

SdlSprites::~SdlSprites() {
    Clear();
}

void SdlSprites::Clear() {
    for (auto& [key, entry] : stretched_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    stretched_.clear();
    stretchedPixels_ = 0;
    for (auto& [key, texture] : textures_) {
        if (texture) SDL_DestroyTexture(texture);
    }
    textures_.clear();
    opaque_.clear();
    made_.clear();
    versions_.clear();
}

size_t SdlSprites::StretchKeyHash::operator()(const StretchKey& k) const {
    size_t h = std::hash<uint64_t>()(k.source);
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height}) {
        h = h * 1000003u ^ std::hash<int>()(v);
    }
    return h;
}

SDL_Texture* SdlSprites::Stretched(SDL_Texture* texture, const SDL_Rect& src, int w, int h,
                                   bool now) {
    if (!software_ || !texture || w <= 0 || h <= 0) return nullptr;
    auto made = made_.find(texture);
    if (made == made_.end()) return nullptr;
    // Nearest-pixel stretches take another path through SDL whose pixels a
    // copy would not match; they are cheap anyway.
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(texture, &mode) != 0 || mode == SDL_ScaleModeNearest) {
        return nullptr;
    }
    StretchKey key{made->second, src.x, src.y, src.w, src.h, w, h};
    StretchEntry& entry = stretched_[key];
    bool seenLastFrame = entry.lastFrame == frame_ - 1 || entry.lastFrame == frame_;
    entry.lastFrame = frame_;
    if (entry.texture) return entry.texture;
    // A size seen for the first time may be a tween passing through: stretch
    // it directly, and make a copy only once it holds still.
    if (!seenLastFrame && !now) return nullptr;
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    SDL_Texture* copy = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SDL_Texture* oldTarget = SDL_GetRenderTarget(renderer_);
    SDL_Rect oldClip{};
    SDL_bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &oldClip);
    Uint8 r, g, b, a;
    SDL_BlendMode blend;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &blend);
    // Unblended and untinted, the stretch writes exactly the pixels a tinted,
    // blended stretch would have made before blending them in.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    bool ok = SDL_SetRenderTarget(renderer_, copy) == 0 &&
              SDL_RenderSetClipRect(renderer_, nullptr) == 0 &&
              SDL_RenderCopy(renderer_, texture, &src, nullptr) == 0;
    SDL_SetRenderTarget(renderer_, oldTarget);
    SDL_RenderSetClipRect(renderer_, clipped ? &oldClip : nullptr);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, blend);
    if (!ok) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    entry.texture = copy;
    stretchedPixels_ += int64_t(w) * h;
    return copy;
}

size_t SdlSprites::GetStretchedCount() const {
    size_t n = 0;
    for (const auto& [key, entry] : stretched_) n += entry.texture != nullptr;
    return n;
}

void SdlSprites::EndFrame() {
    bool overBudget = stretchedPixels_ > kMaxStretchedPixels;
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (overBudget || frame_ - it->second.lastFrame > kStretchedKeepFrames) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
                stretchedPixels_ -= int64_t(it->first.width) * it->first.height;
            }
            it = stretched_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

void SdlSprites::DropStretched(uint64_t source) {
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (it->first.source == source) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
                stretchedPixels_ -= int64_t(it->first.width) * it->first.height;
            }
            it = stretched_.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {
// Whether every pixel of an ARGB8888 surface is opaque. A full-bleed picture
// rasterised at a size that is not a whole multiple of its own comes out with
// its last row or column partly covered: when those are mostly covered they
// are made opaque too, so such a picture (a wallpaper) still copies without
// blending.
bool MakeOpaque(SDL_Surface* argb) {
    if (argb->format->format != SDL_PIXELFORMAT_ARGB8888) return !argb->format->Amask;
    SDL_LockSurface(argb);
    auto row = [&](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
    };
    const int w = argb->w, h = argb->h;
    bool opaque = true, edgeShort = false;
    for (int y = 0; y < h && opaque; ++y) {
        const uint32_t* r = row(y);
        for (int x = 0; x < w; ++x) {
            uint32_t alpha = r[x] >> 24;
            if (alpha == 0xFF) continue;
            bool edge = x == w - 1 || y == h - 1;
            if (!edge || alpha < 0x80) {
                opaque = false;
                break;
            }
            edgeShort = true;
        }
    }
    if (opaque && edgeShort) {
        for (int y = 0; y < h; ++y) row(y)[w - 1] |= 0xFF000000u;
        for (int x = 0; x < w; ++x) row(h - 1)[x] |= 0xFF000000u;
    }
    SDL_UnlockSurface(argb);
    return opaque;
}
}  // namespace

float SdlSprites::Step(float pixelScale) {
    if (!(pixelScale > 0)) return 1.0f;
    // Quarter octaves: a picture is never shown more than 19% smaller than it
    // was rasterised (bilinear filtering blurs little at that) nor ever larger.
    float step = std::exp2(std::ceil(std::log2(pixelScale) * 4 - 1e-3f) / 4);
    return std::clamp(step, 0.125f, 8.0f);
}

SDL_Texture* SdlSprites::Get(SpriteHandle sprite, float pixelScale) {
    const Sprite* s = library_.Get(sprite);
    if (!s) return nullptr;
    float step = s->info.format == ImageFormat::Svg ? Step(pixelScale) : 1.0f;
    uint64_t key = (uint64_t(sprite.id) << 8) | uint64_t(std::lround(std::log2(step) * 4) + 12);
    if (auto it = textures_.find(key); it != textures_.end()) {
        // A made picture whose pixels were replaced is uploaded again.
        if (s->info.format != ImageFormat::Pixels || versions_[key] == s->version)
            return it->second;
        if (it->second) {
            // The pointer may come back for another texture: nothing may outlive it.
            if (auto made = made_.find(it->second); made != made_.end()) {
                DropStretched(made->second);
                made_.erase(made);
            }
            opaque_.erase(it->second);
            SDL_DestroyTexture(it->second);
        }
        textures_.erase(it);
    }
    versions_[key] = s->version;
    SDL_Texture* texture = Load(*s, step);
    textures_.emplace(key, texture);
    return texture;
}

SDL_Texture* SdlSprites::Load(const Sprite& sprite, float step) {
    SDL_Surface* surface = nullptr;
    if (sprite.info.format == ImageFormat::Svg) {
        int w =
            std::clamp(static_cast<int>(std::lround(sprite.info.width * step)), 1, kMaxTextureSide);
        int h = std::clamp(static_cast<int>(std::lround(sprite.info.height * step)), 1,
                           kMaxTextureSide);
        SDL_RWops* rw = SDL_RWFromFile(sprite.file.c_str(), "rb");
        if (rw) {
            surface = IMG_LoadSizedSVG_RW(rw, w, h);
            SDL_RWclose(rw);
        }
    } else if (sprite.info.format == ImageFormat::Pixels) {
        int w = static_cast<int>(sprite.info.width), h = static_cast<int>(sprite.info.height);
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(sprite.pixels.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        // A copy: the texture must not depend on bytes the game may replace.
        if (view) surface = SDL_DuplicateSurface(view);
        SDL_FreeSurface(view);
    } else {
        surface = IMG_Load(sprite.file.c_str());
    }
    if (!surface) {
        std::string label = sprite.file.empty() ? "@" + sprite.name : sprite.file;
        Log::Error("sdl", "picture " + label + " cannot be decoded: " + IMG_GetError());
        return nullptr;
    }
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // The format of the window's pixels. An unblended copy of an opaque
        // picture (a wallpaper) is then a plain row copy, and a blended one
        // takes the software renderer's same-format blend rather than one
        // that reorders every pixel's bytes on the way (three times slower).
        // Only the byte order changes, so the pixels drawn are the same.
        if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(surface);
            surface = argb;
        }
    }
    const bool opaque = MakeOpaque(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error("sdl", "picture " + sprite.file + ": no texture: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, sprite.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (opaque) opaque_.insert(texture);
    made_.emplace(texture, nextSerial_++);
    return texture;
}

}  // namespace engine
