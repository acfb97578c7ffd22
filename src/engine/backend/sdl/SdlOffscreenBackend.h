#pragma once

// Draws without a window or a display: fixed frame steps like the headless
// back end, pictures only when a screenshot is asked for. What
// "tubesort --screenshot out.png" runs on, in CI too.

#include <memory>

#include "engine/backend/Backend.h"

namespace engine {

class SdlOffscreen;

class SdlOffscreenBackend final : public Backend {
public:
    explicit SdlOffscreenBackend(int width = 720, int height = 1280,
                                 double frameDelta = 1.0 / 60.0);
    ~SdlOffscreenBackend() override;

    const char* GetName() const override { return "offscreen"; }
    void Attach(Engine& engine) override;
    void Detach(Engine& engine) override;
    void PollEvents(std::vector<InputEvent>& out) override {}
    double GetFrameDelta() override { return frameDelta_; }
    void Present(Engine& engine) override { ++presentCount_; }
    // Paints the scene as it stands now and writes it; false (logged) on failure.
    bool Screenshot(const std::filesystem::path& pngFile) override;
    void SetTextLanguage(std::string_view culture) override;

    SdlOffscreen* GetSurface() { return offscreen_.get(); }
    int64_t GetPresentCount() const { return presentCount_; }

private:
    int width_, height_;
    double frameDelta_;
    Engine* engine_ = nullptr;
    std::unique_ptr<SdlOffscreen> offscreen_;
    int64_t presentCount_ = 0;
};

}  // namespace engine
