#pragma once

// Driver: runs an engine headless for scenario tests and bots.
//
//   Driver driver;                       // fresh temporary data folder, seed 1
//   driver.GetEngine().RegisterScene("Menu", BuildMenu);
//   driver.LoadScene("Menu");
//   driver.StepSeconds(0.5);
//   ASSERT_TRUE(driver.Tap("UI/GameBoard/btnBack"));
//   driver.AdvanceClock(24 * 3600);      // tomorrow
//
// Frames are 1/60 s. The wall clock is a ManualClock that only moves when told
// (AdvanceClock, SetLocalTime), unless syncClockWithFrames is set. The driver
// keeps no pointer to it: every call asks the engine, so a clock swapped in
// later with Engine::SetClock (another ManualClock) is the one that moves.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/render/Vec2.h"
#include "engine/time/Clock.h"

namespace engine {

class GameObject;

struct DriverOptions {
    // Null: headless. Another back end (an offscreen one) makes Screenshot work.
    std::unique_ptr<Backend> backend;
    std::filesystem::path dataDir;   // empty: a temporary folder, removed afterwards
    std::filesystem::path assetDir;  // empty: the compiled-in resource folder
    uint64_t seed = 1;
    double frameDelta = 1.0 / 60.0;    // of the headless back end
    double clockStart = 1767225600.0;  // 2026-01-01 00:00:00 UTC
    int utcOffsetSeconds = 0;
    bool syncClockWithFrames = false;  // move the wall clock by each frame's real time
    bool backgroundWrites = true;      // false: durable writes done before the call returns
};

class Driver {
public:
    explicit Driver(DriverOptions options = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    Engine& GetEngine() { return *engine_; }
    Scene& GetScene();
    // The engine's clock. It must be a ManualClock; after a SetClock with any
    // other clock this asserts (and, without asserts, logs and puts a
    // ManualClock at the same time in its place).
    ManualClock& GetClock();

    // Frames
    bool LoadScene(std::string_view name) { return engine_->LoadScene(name); }
    void Step(int frames = 1);
    // Whole frames covering the time: 0.5 s at 60 fps is 30 frames.
    void StepSeconds(double seconds);
    // Steps until the condition holds (checked before each frame); false after maxFrames.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 600);

    // Input
    // A raw event for the next frame (pointer, key, text, focus).
    void Push(InputEvent event) { engine_->QueueEvent(std::move(event)); }
    // The object at a path ("UI/GameBoard/btnBack"), or, for a bare name, the
    // first active object of that name anywhere ("Bottle_3"). Inactive ones too
    // when no active one matches.
    Ref<GameObject> Find(std::string_view path) const;
    // Down, up and click on the object at once (no frame stepped). False, with
    // one log line, when it is missing, inactive, not interactable or not tappable.
    bool Tap(std::string_view path);
    bool Tap(Ref<GameObject> object);
    // A real press and release at a canvas point, through the hit test, over
    // the next frame.
    void Click(Vec2 canvasPoint);
    // The back key pressed and released in the next frame (stepped).
    void PressBack();

    // Application
    void Pause() { engine_->SetPaused(true); }
    void Resume() { engine_->SetPaused(false); }
    void AdvanceClock(double seconds) { GetClock().Advance(seconds); }
    void SetLocalTime(const LocalDateTime& local) { GetClock().SetLocal(local); }

    // State
    bool IsActive(std::string_view path) const;
    // What the object at the path shows: its own text component, else the first
    // active one below it. None when there is no text there.
    std::optional<std::string> GetText(std::string_view path) const;
    // The scene as it stands, as PNG; false (logged) when the back end cannot draw.
    bool Screenshot(const std::filesystem::path& pngFile);
    int64_t GetFrame() const { return engine_->GetTime().frameCount; }

private:
    std::unique_ptr<Engine> engine_;
    int utcOffsetSeconds_ = 0;  // of the clock a non-manual one is replaced with
    double frameDelta_ = 1.0 / 60.0;
    bool syncClock_ = false;
};

}  // namespace engine
