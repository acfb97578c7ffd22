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
    : renderer_(renderer), library_(library) {}

SdlSprites::~SdlSprites() {
    Clear();
}

void SdlSprites::Clear() {
    for (auto& [key, texture] : textures_) {
        if (texture) SDL_DestroyTexture(texture);
    }
    textures_.clear();
    opaque_.clear();
    versions_.clear();
}

namespace {
bool AllOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    bool opaque = true;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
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
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    bool opaque = texture && AllOpaque(surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error("sdl", "picture " + sprite.file + ": no texture: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, sprite.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (opaque) opaque_.insert(texture);
    return texture;
}

}  // namespace engine
