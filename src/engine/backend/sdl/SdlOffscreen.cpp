/*
 * Paints draw lists into a surface in memory through SDL's software renderer, and reads the result
 * back as a PNG or as single pixels. The constructor fits the viewport, then builds text, sprites
 * and painter on one shared renderer. Paint draws a whole picture; PaintAreas redraws parts over
 * the one already there, so it relies on an earlier Paint.
 */
#include "engine/backend/sdl/SdlOffscreen.h"

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Viewport.h"

namespace engine {

SdlOffscreen::SdlOffscreen(SpriteLibrary& library, int width, int height)
    : library_(library), viewport_(Viewport::Fit(width, height)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, viewport_.windowWidth, viewport_.windowHeight, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // A failed surface leaves renderer_ null too, so this one check catches both failures.
    if (!renderer_) {
        Log::Error("sdl",
                   std::string("offscreen: cannot create a software renderer: ") + SDL_GetError());
    }
    // The software renderer is the one renderer with no GPU: linear filtering
    // keeps scaled pictures smooth there too.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    text_ = std::make_unique<SdlText>(renderer_, FindGameFont());
    text_->SetScale(viewport_.scale);
    sprites_ = std::make_unique<SdlSprites>(renderer_, library_);
    painter_ = std::make_unique<SdlPainter>(renderer_, library_, *sprites_, *text_);
    repaint_ = std::make_unique<SdlRepaint>(library_, *text_);
}

SdlOffscreen::~SdlOffscreen() {
    // The painter was given the sprites and text, and those the renderer, so they go in that
    // order; the surface the renderer draws into goes last.
    painter_.reset();
    sprites_.reset();
    text_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlOffscreen::Paint(const DrawList& list) {
    if (!renderer_) return;
    painter_->Paint(list, viewport_);
    SDL_RenderPresent(renderer_);
}

std::vector<SDL_Rect> SdlOffscreen::PaintAreas(const DrawList& list,
                                               const std::vector<Rect>& areas) {
    if (!renderer_) return {};
    const std::vector<SDL_Rect>& rects = repaint_->Prepare(list, areas, viewport_);
    // Each rect also serves as the painter's clip, so pixels outside it keep the last picture.
    for (const SDL_Rect& rect : rects)
        painter_->Paint(repaint_->CallsIn(list, rect), viewport_, &rect);
    // SDL may hold draw calls back in a batch; flushing gets them into the surface before it is
    // read.
    SDL_RenderFlush(renderer_);
    return rects;
}

bool SdlOffscreen::SavePng(const std::string& path) const {
    if (!surface_) return false;
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("sdl", "screenshot " + path + " not written: " + IMG_GetError());
        return false;
    }
    return true;
}

Color SdlOffscreen::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
    SDL_LockSurface(surface_);
    // Pitch counts bytes, so rows are stepped before the cast to 32-bit pixels: with a pitch of
    // 2880, row 2 starts at byte 5760.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    SDL_UnlockSurface(surface_);
    uint8_t r, g, b, a;
    SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
    return Color::FromBytes(r, g, b, a);
}

}  // namespace engine
