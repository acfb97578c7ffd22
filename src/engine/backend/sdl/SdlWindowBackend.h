#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/render/CanvasSpace.h"
#include "engine/render/Viewport.h"

namespace engine {

class SdlAudioDevice;
class SdlPainter;
class SdlSprites;
class SdlText;

struct SdlWindowOptions {
    int width = 0;  // window size in screen points; 0 = fit the desktop
    int height = 0;
    bool fullscreen = false;  // F11 toggles it while running
    bool vsync = true;        // off: frames as fast as they come (tests)
    const char* title = "Tube Sort";
};

// The real window: the canvas letterboxed into a resizable window, mouse and
// touch as pointer events, Escape as the back key, F11 for full screen,
// focus and minimising as pause and resume, sound through SDL_mixer.
class SdlWindowBackend final : public Backend {
public:
    explicit SdlWindowBackend(SdlWindowOptions options = {});
    ~SdlWindowBackend() override;

    const char* GetName() const override { return "sdl"; }
    void Attach(Engine& engine) override;
    void Detach(Engine& engine) override;
    void PollEvents(std::vector<InputEvent>& out) override;
    double GetFrameDelta() override;
    void Present(Engine& engine) override;
    // Paints the scene as it stands now offscreen at 720x1280 and writes it.
    bool Screenshot(const std::filesystem::path& pngFile) override;
    void SetTextLanguage(std::string_view culture) override;

    // False when the window could not be opened (logged); the engine then runs without output.
    bool IsOpen() const { return renderer_ != nullptr; }
    const Viewport& GetViewport() const { return viewport_; }

private:
    void UpdateViewport();
    Vec2 ToCanvas(float windowX, float windowY) const;
    void ToggleFullscreen();

    SdlWindowOptions options_;
    Engine* engine_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlText> text_;
    std::string textLanguage_;  // as last set; the screenshot's font follows it
    std::unique_ptr<SdlSprites> sprites_;
    std::unique_ptr<SdlPainter> painter_;
    Viewport viewport_;
    float pointScale_ = 1.0f;  // renderer pixels per window point (high-DPI screens)
    uint64_t lastCounter_ = 0;
    uint64_t lastPresent_ = 0;
    bool vsyncActive_ = false;
    bool minimised_ = false;
    bool videoInit_ = false;
};

}  // namespace engine
