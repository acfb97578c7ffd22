#include "engine/backend/sdl/SdlSprites.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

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
    for (auto& [key, picture] : pictures_) {
        if (picture.texture) SDL_DestroyTexture(picture.texture);
    }
    pictures_.clear();
    pictureBytes_ = 0;
    opaque_.clear();
    made_.clear();
}

void SdlSprites::Drop(Picture& picture) {
    if (picture.texture) {
        // The pointer may come back for another texture: nothing may outlive it.
        if (auto made = made_.find(picture.texture); made != made_.end()) {
            DropStretched(made->second);
            made_.erase(made);
        }
        opaque_.erase(picture.texture);
        SDL_DestroyTexture(picture.texture);
        picture.texture = nullptr;
    }
    pictureBytes_ -= picture.bytes;
    droppedBytes_ += picture.bytes;
    picture.bytes = 0;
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
    const bool twiceThisFrame = entry.lastFrame == frame_;
    if (!twiceThisFrame) entry.frames = entry.lastFrame == frame_ - 1 ? entry.frames + 1 : 1;
    entry.lastFrame = frame_;
    if (entry.texture) return entry.texture;
    const bool held = twiceThisFrame || entry.frames >= kStretchHoldFrames;
    // A size seen for the first time may be a tween passing through: stretch
    // it directly, and make a copy only once it holds still.
    if (!held && !now) return nullptr;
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

void SdlSprites::SetBudgets(int64_t pictureBytes, int64_t stretchedBytes) {
    pictureBudget_ = pictureBytes;
    stretchedBudget_ = stretchedBytes;
}

void SdlSprites::EndFrame() {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    const int64_t screen = std::max<int64_t>(int64_t(w) * h * 4, 1 << 20);
    DropUnusedPictures(pictureBudget_ > 0 ? pictureBudget_ : kPictureScreens * screen);
    DropUnusedStretched(stretchedBudget_ > 0 ? stretchedBudget_ : kStretchedScreens * screen);
    GiveBackDropped();
    ++frame_;
}

void SdlSprites::GiveBackDropped() {
#ifdef __GLIBC__
    // The software renderer's textures are blocks of every size in the
    // process's own heap, and the allocator keeps the pages of freed ones
    // between live blocks. Those go back to the system now and then, once a
    // megabyte or more has been dropped (about a millisecond each time).
    if (droppedBytes_ < kGiveBackBytes || frame_ - lastGiveBack_ < kGiveBackFrames) return;
    malloc_trim(0);
    droppedBytes_ = 0;
    lastGiveBack_ = frame_;
#endif
}

void SdlSprites::DropUnusedStretched(int64_t budget) {
    std::vector<std::pair<int64_t, StretchKey>> byAge;
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        StretchEntry& entry = it->second;
        if (frame_ - entry.lastFrame > kStretchedKeepFrames) {
            DestroyCopy(it->first, entry);
            it = stretched_.erase(it);
            continue;
        }
        ++it;
    }
    if (stretchedPixels_ * 4 <= budget) return;
    for (const auto& [key, entry] : stretched_) {
        if (entry.texture && entry.lastFrame < frame_) byAge.emplace_back(entry.lastFrame, key);
    }
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [last, key] : byAge) {
        if (stretchedPixels_ * 4 <= budget) break;
        auto it = stretched_.find(key);
        DestroyCopy(key, it->second);
        stretched_.erase(it);
    }
}

void SdlSprites::DropUnusedPictures(int64_t budget) {
    // Sizes a tween has passed through, a few times a second.
    if (frame_ % 16 == 0) {
        for (auto it = pictures_.begin(); it != pictures_.end();) {
            const uint32_t id = static_cast<uint32_t>(it->first >> 8);
            const int64_t spriteLast = id < spriteLastFrame_.size() ? spriteLastFrame_[id] : 0;
            const int64_t last = it->second.lastFrame;
            if (it->second.texture && last < spriteLast && frame_ - last > kStepKeepFrames) {
                Drop(it->second);
                it = pictures_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (pictureBytes_ <= budget) return;
    std::vector<std::pair<int64_t, uint64_t>> byAge;
    for (const auto& [key, picture] : pictures_) {
        if (picture.texture && picture.lastFrame < frame_)
            byAge.emplace_back(picture.lastFrame, key);
    }
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [last, key] : byAge) {
        if (pictureBytes_ <= budget) break;
        auto it = pictures_.find(key);
        Drop(it->second);
        pictures_.erase(it);
    }
}

void SdlSprites::DestroyCopy(const StretchKey& key, StretchEntry& entry) {
    if (!entry.texture) return;
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
    const int64_t pixels = int64_t(key.width) * key.height;
    stretchedPixels_ -= pixels;
    droppedBytes_ += pixels * 4;
}

void SdlSprites::DropStretched(uint64_t source) {
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (it->first.source == source) {
            DestroyCopy(it->first, it->second);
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
    if (sprite.id >= spriteLastFrame_.size()) spriteLastFrame_.resize(sprite.id + 1, 0);
    spriteLastFrame_[sprite.id] = frame_;
    auto [it, added] = pictures_.try_emplace(key);
    Picture& picture = it->second;
    picture.lastFrame = frame_;
    if (!added) {
        // A made picture whose pixels were replaced is uploaded again.
        if (s->info.format != ImageFormat::Pixels || picture.version == s->version)
            return picture.texture;
        Drop(picture);
    }
    picture.version = s->version;
    picture.texture = Load(*s, step);
    if (picture.texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(picture.texture, nullptr, nullptr, &w, &h);
        picture.bytes = int64_t(w) * h * 4;
        pictureBytes_ += picture.bytes;
    }
    return picture.texture;
}

SDL_Texture* SdlSprites::Load(const Sprite& sprite, float step) {
    ++loads_;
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
