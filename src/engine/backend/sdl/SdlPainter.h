#pragma once

// Draws a finished DrawList onto an SDL renderer: black letterbox bars, the
// canvas in its clear colour, then every call in order. Consecutive calls on
// the same texture and clip go to SDL as one batch of triangles.

#include <SDL.h>

#include <vector>

#include "engine/backend/sdl/SdlSprites.h"
#include "engine/backend/sdl/SdlText.h"
#include "engine/render/CanvasSpace.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/Viewport.h"

namespace engine {

// One window axis of a copy: window pixels d0..d1 (whole numbers) show the
// picture from texel edge t0 at d0 to t1 at d1; t1 < t0 when it is flipped.
struct CopySpan {
    double d0, d1;
    int t0 = 0, t1 = 0;
};

class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, SpriteLibrary& library, SdlSprites& sprites, SdlText& text);

    // With an `area` (window pixels) only the pixels inside it are painted and
    // the rest are left as they are: the calls that reach it paint there what
    // they would paint whole. The bars are left alone then.
    void Paint(const DrawList& list, const Viewport& viewport, const SDL_Rect* area = nullptr);

    // Of the last Paint, for the frame benchmark and the window title.
    struct Stats {
        int batches = 0;
        int triangles = 0;
        int copies = 0;  // quads drawn as rectangle copies
    };
    const Stats& GetLastStats() const { return stats_; }

    // Copies reaching out of the window are cut down to what can show before
    // SDL sees them. Off paints them whole, as SDL would, to compare against.
    void SetCutCopies(bool on) { cutCopies_ = on; }

private:
    void PaintSprite(const SpriteDraw& d);
    // The texture a sprite call draws with, rasterised near the size it shows at.
    SDL_Texture* TextureFor(const SpriteDraw& d, const Sprite& sprite);
    // Whether a call paints every canvas pixel opaquely (a full-screen wallpaper).
    bool CoversTheCanvas(const DrawCommand& cmd);
    void PaintText(const TextDraw& d);
    // Queues a mesh (canvas coordinates) for `texture`, flushing the batch first
    // when the texture changes.
    void Queue(const Mesh& mesh, SDL_Texture* texture);
    void Flush();
    // Draws one quad as a rectangle copy (flipped or turned a quarter as need
    // be) when it is axis-aligned in the window with one colour: the software
    // renderer blits those many times faster than it fills triangles. Such
    // quads must not go as triangles anyway: SDL's software renderer copies a
    // pair that makes a window rectangle by itself and ignores a quarter turn
    // of the texture on it. False when it is not such a quad.
    bool TryCopy(const MeshVertex* quad, SDL_Texture* texture);
    // Copies texels across x down (upright, or turned a quarter) in colour c;
    // `whole` when the copy lies inside the clip, so it may come from a
    // stretched copy made once.
    void CopySpans(SDL_Texture* texture, SDL_Color c, bool rowsFirst, bool whole,
                   const CopySpan& across, const CopySpan& down);
    // Draws a turned quad (a parallelogram) as tiles of the part that can
    // reach the window. False when it is no parallelogram.
    bool QueueTurnedQuad(const MeshVertex* quad, SDL_Texture* texture);
    void SetClip(const std::optional<Rect>& clip);

    SDL_Renderer* renderer_;
    SpriteLibrary& library_;
    SdlSprites& sprites_;
    SdlText& text_;
    Viewport viewport_;
    int targetW_ = 0, targetH_ = 0;  // the renderer's output, window pixels
    Affine2 toWindow_;
    Stats stats_;

    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Mesh scratch_;
    std::optional<Rect> clip_;
    SDL_Rect clipRect_{};           // clip_ in window pixels, before the area cuts it
    std::optional<SDL_Rect> area_;  // the part being repainted, if not all
    bool clipSet_ = false;
    bool cutCopies_ = true;
};

}  // namespace engine
