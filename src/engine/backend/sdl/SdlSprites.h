#pragma once

// Pictures as SDL textures, rasterised from SVG at the size they are shown
// (PNG loaded as is). A sprite drawn at several sizes keeps one texture per
// quarter-octave step of its on-screen size, so a scale tween does not
// rasterise every frame and a shrunken sprite does not shimmer.
//
// What is kept is bounded: a size a sprite has not been drawn at for a while,
// though it has been drawn at another since (a tween passed through it), is
// dropped, and past a byte budget the pictures drawn longest ago go first. A
// picture dropped and drawn again is rasterised again, to the same pixels.

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
    // again every frame. Instead, a part asked for at the same size twice in
    // one frame, or in kStretchHoldFrames frames running, is stretched once
    // into its own texture, which is then copied 1:1 with the same pixels the
    // stretch would have made. A size a tween passes through makes no copy.
    //
    // The copy of part `src` of `texture` (one made here) at w x h pixels, or
    // null when there is none (yet): draw the stretch as usual then. Valid
    // until the next EndFrame. `now` makes the copy even for a size seen first
    // (a stretch cut short by a clip would not match the whole one).
    SDL_Texture* Stretched(SDL_Texture* texture, const SDL_Rect& src, int w, int h,
                           bool now = false);
    // Forgets stretched copies and pictures as below, and now and then gives
    // the pages of dropped ones back to the system; call once per painted frame.
    void EndFrame();
    size_t GetStretchedCount() const;  // copies made and kept
    int64_t GetStretchedBytes() const { return stretchedPixels_ * 4; }
    static constexpr int kStretchedKeepFrames = 120;  // unused this long: dropped
    static constexpr int kStretchHoldFrames = 3;      // drawn this many frames running: copied

    // Pictures: a size unused this many frames while its sprite shows at another is dropped.
    static constexpr int kStepKeepFrames = 120;
    // Past their budgets, the pictures and the copies drawn longest ago are
    // dropped, but none drawn in the frame just painted (that would make every
    // frame rasterise). The budgets count whole windows of pixels, so a larger
    // window holds as many screens as a small one: a still screen needs about
    // one window of stretched copies and less of pictures.
    static constexpr int kPictureScreens = 4;
    static constexpr int kStretchedScreens = 3;
    // Fixed budgets in bytes instead, for tests; 0 goes back to the window's size.
    void SetBudgets(int64_t pictureBytes, int64_t stretchedBytes);
    int64_t GetPictureBytes() const { return pictureBytes_; }
    // Rasterisations (decodes) so far, for tests and stats.
    int64_t GetLoads() const { return loads_; }

    // Drops every texture, e.g. when the window's scale changes.
    void Clear();
    size_t Count() const { return pictures_.size(); }

private:
    struct Picture {
        SDL_Texture* texture = nullptr;  // null: cannot be decoded (logged once)
        int64_t bytes = 0;
        int64_t lastFrame = 0;  // painted frame it was last drawn in
        uint32_t version = 0;   // made pictures: the version uploaded
    };
    SDL_Texture* Load(const Sprite& sprite, float step);
    // Destroys a picture's texture and everything made from it.
    void Drop(Picture& picture);
    void DropStretched(uint64_t source);
    void DropUnusedPictures(int64_t budget);
    void DropUnusedStretched(int64_t budget);
    void GiveBackDropped();
    static constexpr int64_t kGiveBackBytes = int64_t(1) << 20;
    static constexpr int kGiveBackFrames = 120;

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
        int frames = 0;                  // consecutive frames it has been drawn in
    };
    void DestroyCopy(const StretchKey& key, StretchEntry& entry);

    SDL_Renderer* renderer_;
    SpriteLibrary& library_;
    std::unordered_map<uint64_t, Picture> pictures_;  // (id, step) -> picture
    std::vector<int64_t> spriteLastFrame_;            // by sprite id: frame last drawn at any size
    int64_t pictureBytes_ = 0;
    int64_t pictureBudget_ = 0;  // 0: by the window's size
    int64_t stretchedBudget_ = 0;
    int64_t loads_ = 0;
    int64_t droppedBytes_ = 0;  // since the allocator last gave pages back
    int64_t lastGiveBack_ = 0;
    std::unordered_set<SDL_Texture*> opaque_;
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
