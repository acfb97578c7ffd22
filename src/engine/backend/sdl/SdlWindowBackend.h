#pragma once

// The real window: the canvas letterboxed into a resizable window, mouse and
// touch as pointer events, Escape as the back key, F11 for full screen,
// focus and minimising as pause and resume, sound through SDL_mixer.
//
// Frames keep to the display's refresh rate. A frame that looks the same as
// the one on screen (Graphics::FrameChanged) is neither drawn nor presented,
// so a still screen costs next to nothing; the game's time and logic still
// run every frame. With the software renderer, whose pixels stay in the
// window's surface, a frame where only some calls changed is repainted and
// presented only where they paint (Graphics::GetChangedAreas); a resize, an
// expose or a frame built elsewhere (a screenshot) repaints it all.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/render/CanvasSpace.h"
#include "engine/render/Viewport.h"
#include "engine/time/FramePacer.h"

namespace engine {

class SdlAudioDevice;
class SdlPainter;
class SdlRepaint;
class SdlSprites;
class SdlText;

struct SdlWindowOptions {
    int width = 0;  // window size in screen points; 0 = fit the desktop
    int height = 0;
    bool fullscreen = false;  // F11 toggles it while running
    bool vsync = true;        // off: frames as fast as they come (tests)
    const char* title = "Tube Sort";
};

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

    // False when no window could be opened; GetOpenError says why. Without a
    // display SDL would fall back to a driver that shows nothing, and the game
    // would run unseen: such drivers are taken only when asked for by name
    // (SDL_VIDEODRIVER=dummy, as the tests do).
    bool IsOpen() const { return renderer_ != nullptr; }
    const std::string& GetOpenError() const { return openError_; }
    const Viewport& GetViewport() const { return viewport_; }
    SDL_Window* GetWindow() const { return window_; }
    // Frames drawn and presented; unchanged frames are not.
    int64_t GetPaintCount() const { return paintCount_; }
    // Of those, the ones repainted only in part, and the window rectangles
    // the last of them repainted.
    int64_t GetPartialPaintCount() const { return partialCount_; }
    const std::vector<SDL_Rect>& GetLastRepaint() const { return lastRepaint_; }

    // How big the window really is on screen, in renderer pixels; false when
    // that cannot be told (SDL's own figure is used then). SDL's figure can be
    // wrong: without a window manager a full-screen request changes SDL's
    // sizes but not the window. On X11 the server is asked; tests set their own.
    using SizeProbe = std::function<bool(int& width, int& height)>;
    void SetSizeProbe(SizeProbe probe) { sizeProbe_ = std::move(probe); }
    // A window whose real size still differs from SDL's this long after a
    // change leaves full screen, and SDL is told the real size.
    static constexpr double kSizeSettleSeconds = 0.5;

private:
    bool OpenRenderer();
    void UpdateViewport();
    void SettleSize();
    void UpdateRefreshRate();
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
    std::unique_ptr<SdlRepaint> partial_;
    Viewport viewport_;
    float pointScale_ = 1.0f;  // renderer pixels per window point (high-DPI screens)
    std::string openError_;
    SizeProbe sizeProbe_;
    double settleAt_ = 0;  // steady seconds when a size mismatch is settled; 0: none
    FramePacer pacer_;
    uint64_t lastCounter_ = 0;
    int64_t paintCount_ = 0;
    int64_t partialCount_ = 0;
    std::vector<SDL_Rect> lastRepaint_;
    int64_t lastFrameBuilt_ = 0;  // Graphics::FrameCount after this back end's last frame
    bool vsyncActive_ = false;
    bool keepsPixels_ = false;  // the software renderer, drawing in the window's own surface
    bool repaint_ = true;       // the window's pixels are stale or gone: draw the next frame
    bool minimised_ = false;
    bool videoInit_ = false;
    bool warnedFullscreen_ = false;
};

}  // namespace engine
