/*
 * Holds an offscreen picture from Attach to Detach and lends its text metrics to the engine's
 * graphics meanwhile. Screenshot asks the graphics for a frame, paints it and saves it in one go,
 * so nothing is painted between screenshots.
 */
#include "engine/backend/sdl/SdlOffscreenBackend.h"

#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"

namespace engine {

SdlOffscreenBackend::SdlOffscreenBackend(int width, int height, double frameDelta)
    : width_(width), height_(height), frameDelta_(frameDelta) {}

SdlOffscreenBackend::~SdlOffscreenBackend() = default;

void SdlOffscreenBackend::Attach(Engine& engine) {
    engine_ = &engine;
    offscreen_ = std::make_unique<SdlOffscreen>(engine.GetGraphics().GetSprites(), width_, height_);
    // Lay text out with the font the picture is drawn with.
    engine.GetGraphics().SetFontMetrics(&offscreen_->GetText());
}

void SdlOffscreenBackend::Detach(Engine& engine) {
    // The graphics point at text metrics inside offscreen_, so they must let go before it is
    // destroyed.
    engine.GetGraphics().SetFontMetrics(nullptr);
    offscreen_.reset();
    engine_ = nullptr;
}

void SdlOffscreenBackend::SetTextLanguage(std::string_view culture) {
    if (offscreen_) offscreen_->GetText().SetLanguage(culture);
}

bool SdlOffscreenBackend::Screenshot(const std::filesystem::path& pngFile) {
    if (!engine_ || !offscreen_ || !offscreen_->IsValid()) return false;
    offscreen_->Paint(engine_->GetGraphics().DrawFrame());
    return offscreen_->SavePng(pngFile.string());
}

}  // namespace engine
