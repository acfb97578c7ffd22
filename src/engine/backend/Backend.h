#pragma once

// The seam between the engine and the platform: a window and its events, or
// nothing at all (headless). Kept small on purpose; everything else the engine
// does is the same on every back end.

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class Engine;

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* GetName() const = 0;
    // Called once the engine is built (install hit tests, open the window).
    virtual void Attach(Engine& engine) {}
    // Called before the engine's parts go away.
    virtual void Detach(Engine& engine) {}
    // Appends the events that arrived since the last call.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    // Real seconds since the previous frame (headless: a fixed step).
    virtual double GetFrameDelta() = 0;
    // Shows the frame the scene describes now (headless: nothing).
    virtual void Present(Engine& engine) = 0;
    // Writes the next presented frame as PNG; false when the back end cannot draw.
    virtual bool Screenshot(const std::filesystem::path& pngFile) { return false; }
    // The culture on-screen text is written for ("zh-TW"), for back ends whose fonts
    // differ by region. Nothing by default.
    virtual void SetTextLanguage(std::string_view culture) {}
};

}  // namespace engine
