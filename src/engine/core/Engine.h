#pragma once

// Engine: owns one scene tree and everything that runs it, and steps frames.
//
// Frame order (Step):
//   1. events     back end polled; focus changes become OnApplicationPause,
//                 a close request becomes Quit
//   2. time       frameCount += 1; deltaTime = real delta (clamped) * timeScale
//   3. queue      work posted to the MainThreadQueue runs
//   4. start      Start of components enabled since the last start pass
//   5. fixed      as many fixed steps as the scaled time owes: FixedUpdate,
//                 then routines waiting for a fixed step
//   6. input      pointer events to their targets, key states
//   7. start      again, for components enabled by the steps above
//   8. update     Update
//   9. routines   routines whose frame waits are over
//  10. tweens     the tween manager, with scaled and unscaled delta
//  11. late       LateUpdate
//  12. scene      a LoadScene asked for during the frame happens here
//  13. present    the back end shows the frame
// Every pass is a dispatch scope: objects destroyed in it are torn down when
// it ends (see Scene.h).
//
// Ownership: the engine owns every subsystem as a member and hands each out by
// a getter (GetScene, GetTweens, GetUi, ...); nothing else keeps or looks them up.
//
// "Current" means one thing: Engine::Current() is the newest engine still
// alive. Code without an engine at hand (the Tweens:: shortcuts, the PlayerPrefs
// facade, the client's static helpers) works on the current engine's parts.
// Tests may nest engines; when the inner one goes, the outer is current again.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {

class Application;
class Audio;
class Graphics;
class Input;
class MainThreadQueue;
class Random;
class Resources;
class RoutineScheduler;
class Scene;
class TweenManager;
class UiSystem;

struct EngineOptions {
    std::unique_ptr<Backend> backend;  // null: a HeadlessBackend at 60 fps
    std::unique_ptr<Clock> clock;      // null: the system clock
    std::optional<uint64_t> seed;      // random seed; none: from the system
    std::filesystem::path dataDir;     // empty: a temporary folder, removed afterwards
    std::filesystem::path assetDir;    // empty: the compiled-in resource folder
    // False: durable writes finish before the call that made them returns.
    bool backgroundWrites = true;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The newest engine alive, or null.
    static Engine* Current();

    // Parts
    Scene& GetScene() { return *scene_; }
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    RoutineScheduler& GetRoutines() { return *routines_; }
    Input& GetInput() { return *input_; }
    Backend& GetBackend() { return *backend_; }
    MainThreadQueue& GetMainThreadQueue() { return *mainQueue_; }
    Random& GetRandom() { return *random_; }
    Clock& GetClock() { return *clock_; }
    Graphics& GetGraphics() { return *graphics_; }
    Audio& GetAudio() { return *audio_; }
    Resources& GetResources() { return *resources_; }
    Application& GetApplication() { return *application_; }
    TweenManager& GetTweens() { return *tweens_; }
    UiSystem& GetUi() { return *ui_; }
    bool HasApplication() const { return application_ != nullptr; }
    void SetClock(std::unique_ptr<Clock> clock);

    // Scenes
    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Destroys every root not marked DontDestroyOnLoad, then runs the builder.
    // Inside a frame the load waits for the end of the frame (step 12).
    // Unknown names change nothing and log one line; the result says which.
    bool LoadScene(std::string_view name);
    const std::string& GetActiveSceneName() const { return activeScene_; }

    // Frames
    void Step();
    // Scripted input: delivered in the next frame after the back end's own events.
    void QueueEvent(InputEvent event) { scriptedEvents_.push_back(std::move(event)); }
    // Steps until Quit, or maxFrames frames when maxFrames >= 0. Returns frames run.
    int64_t Run(int64_t maxFrames = -1);
    void Quit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }
    bool IsInFrame() const { return inFrame_; }

    // Application focus: OnApplicationPause(paused) to every active component.
    // Repeated calls with the same state do nothing.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }

private:
    void AdvanceTime();
    void RunFixedSteps();
    void ApplySceneLoad(const std::string& name);

    Time time_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<MainThreadQueue> mainQueue_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Graphics>
        graphics_;  // outlive the scene: sprites and sounds unregister on teardown
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<UiSystem> ui_;  // draws through graphics: made after it, gone before it
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Scene> scene_;  // last: torn down first, while the rest still works
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;
    std::vector<InputEvent> scriptedEvents_;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
};

}  // namespace engine
