#pragma once

// A software-rendered picture of the canvas with no window and no display:
// what --screenshot and the picture tests draw into. Needs no SDL video
// driver at all.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backend/sdl/SdlPainter.h"
#include "engine/backend/sdl/SdlRepaint.h"
#include "engine/backend/sdl/SdlSprites.h"
#include "engine/backend/sdl/SdlText.h"
#include "engine/render/Viewport.h"

namespace engine {

class SdlOffscreen {
public:
    // A surface of width x height window pixels (the canvas letterboxed in it).
    SdlOffscreen(SpriteLibrary& library, int width = 720, int height = 1280);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    bool IsValid() const { return renderer_ != nullptr; }
    // The font metrics to lay text out with, so layout matches the picture.
    SdlText& GetText() { return *text_; }
    const Viewport& GetViewport() const { return viewport_; }

    void Paint(const DrawList& list);
    // Repaints only what can differ inside `areas` (canvas) of the picture
    // last painted, as the window does; returns the window pixels repainted.
    std::vector<SDL_Rect> PaintAreas(const DrawList& list, const std::vector<Rect>& areas);
    // Writes the last painted picture; false (logged) on failure.
    bool SavePng(const std::string& path) const;
    // The picture itself (32-bit pixels), for tests that compare whole pictures.
    const SDL_Surface* GetSurface() const { return surface_; }
    // A pixel of the last picture, window coordinates (top-left origin).
    Color PixelAt(int x, int y) const;
    const SdlPainter::Stats& GetLastStats() const { return painter_->GetLastStats(); }
    SdlPainter& GetPainter() { return *painter_; }
    // The picture cache, for tests and stats.
    const SdlSprites& GetSprites() const { return *sprites_; }
    SdlSprites& GetSprites() { return *sprites_; }

private:
    SpriteLibrary& library_;
    Viewport viewport_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlText> text_;
    std::unique_ptr<SdlSprites> sprites_;
    std::unique_ptr<SdlPainter> painter_;
    std::unique_ptr<SdlRepaint> repaint_;
};

}  // namespace engine
