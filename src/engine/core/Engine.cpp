/*
 * Builds the subsystems in dependency order, drives them one frame at a time and takes them down
 * again. Input, scene code, routines and tweens all read the one time record, which is advanced
 * once per frame and altered briefly during fixed steps. Scene loads asked for in mid-frame are
 * parked in a single slot and applied after the last pass, just before the frame is shown.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <random>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/backend/Backend.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/input/Input.h"
#include "engine/random/Random.h"
#include "engine/render/Graphics.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DiskWriter.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Engines alive, oldest first; the newest is current. Tests may nest them.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}

// A real frame longer than this many fixed steps would make the game spiral
// trying to catch up; the rest of the owed time is dropped.
constexpr int kMaxFixedStepsPerFrame = 8;

std::string AssetDir(const std::filesystem::path& given) {
    return given.empty() ? std::string(TUBESORT_ASSET_DIR) : given.string();
}

}  // namespace

Engine* Engine::Current() {
    return LiveEngines().empty() ? nullptr : LiveEngines().back();
}

// Members are initialised in the order the header declares them, so time_ exists before the
// routines that refer to it. The scene and its helpers are made in the body, after this engine has
// joined the live list, so code they run already finds it through Current().
Engine::Engine(EngineOptions options)
    : backend_(options.backend ? std::move(options.backend) : std::make_unique<HeadlessBackend>()),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<SystemClock>()),
      random_(std::make_unique<Random>(options.seed ? *options.seed : std::random_device{}())),
      mainQueue_(std::make_unique<MainThreadQueue>()),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      input_(std::make_unique<Input>(*this)),
      graphics_(std::make_unique<Graphics>(AssetDir(options.assetDir))),
      audio_(std::make_unique<Audio>(AssetDir(options.assetDir),
                                     [this] { return time_.unscaledTime; })),
      ui_(std::make_unique<UiSystem>(*this)),
      tweens_(std::make_unique<TweenManager>()) {
    input_->SetHitTest([this](Vec2 p) { return graphics_->HitTest(p); });
    RegisterUiComponents();  // templates name the canvas UI's components
    LiveEngines().push_back(this);
    application_ =
        std::make_unique<Application>(*this, std::move(options.dataDir), options.backgroundWrites);
    scene_ = std::make_unique<Scene>(*this);
    resources_ = std::make_unique<Resources>(*scene_, AssetDir(options.assetDir));
    backend_->Attach(*this);
}

// The back end lets go while every part still exists. Resources refers to the scene and so goes
// before it, and the scene is torn down while this engine is still listed as live. Erasing by
// value lets nested engines end in any order.
Engine::~Engine() {
    backend_->Detach(*this);
    resources_.reset();
    scene_.reset();
    routines_->StopEverything();
    tweens_.reset();  // frees every tween without running callbacks
    std::erase(LiveEngines(), this);
    application_.reset();
}

void Engine::SetClock(std::unique_ptr<Clock> clock) {
    assert(clock && "SetClock: pass a clock (SystemClock or ManualClock)");
    clock_ = std::move(clock);
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

bool Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("engine", "LoadScene: no scene named \"" + std::string(name) + "\"");
        return false;
    }
    if (inFrame_ || scene_->IsDispatching()) {
        // One slot: a later request in the same frame replaces this one.
        pendingScene_ = std::string(name);
    } else {
        // The copy keeps the name valid even if the view points into an object the load destroys.
        ApplySceneLoad(std::string(name));
    }
    return true;
}

void Engine::ApplySceneLoad(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return;
    scene_->DestroyAllRoots(true);
    // Set before the builder runs, so the builder already sees the new scene's name.
    activeScene_ = name;
    Scene::DispatchScope scope(*scene_);
    it->second(*scene_);
}

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Stored before the broadcast, so handlers that ask see the new state and a repeated call from
    // one of them returns at once.
    paused_ = paused;
    scene_->BroadcastApplicationPause(paused);
}

void Engine::AdvanceTime() {
    // The clamp also limits unscaled time. With a maximum of 0.1 and a timeScale of 0.5, a 0.5 s
    // hitch adds 0.1 to unscaledTime but 0.05 to time and to the fixed-step debt.
    double real = std::clamp(backend_->GetFrameDelta(), 0.0, double(time_.maximumDeltaTime));
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(real);
    time_.deltaTime = static_cast<float>(real * time_.timeScale);
    time_.unscaledTime += real;
    time_.time += real * time_.timeScale;
    fixedAccumulator_ += real * time_.timeScale;
}

void Engine::RunFixedSteps() {
    const double step = time_.fixedDeltaTime;
    if (step <= 0) return;
    int steps = 0;
    // The small slack absorbs float error so that 0.02 s of frames gives one step.
    while (fixedAccumulator_ + 1e-9 >= step) {
        if (steps == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= step;
        ++steps;
        time_.fixedStepCount += 1;
        time_.fixedTime += step;
        const float frameDelta = time_.deltaTime;
        // Code run in a fixed step reads the step length as deltaTime; the frame's own value is
        // put back afterwards for Update and the tweens.
        time_.deltaTime = time_.fixedDeltaTime;
        time_.inFixedStep = true;
        scene_->RunFixedUpdate();
        {
            Scene::DispatchScope scope(*scene_);
            routines_->TickFixed();
        }
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
}

void Engine::Step() {
    assert(!inFrame_ && "Engine::Step called from inside a frame");
    inFrame_ = true;

    std::vector<InputEvent> events;
    backend_->PollEvents(events);
    for (InputEvent& e : scriptedEvents_) events.push_back(std::move(e));
    // The moved-from events must go, or the next frame would deliver them again.
    scriptedEvents_.clear();
    std::vector<InputEvent> forInput;
    forInput.reserve(events.size());
    for (InputEvent& e : events) {
        if (e.type == InputEventType::Quit) {
            // Only a flag: this frame still runs to its end and is presented, and Run stops before
            // the next.
            quitRequested_ = true;
        } else if (e.type == InputEventType::FocusLost) {
            // Pausing tells the components but does not stop the frame; time and updates go on
            // below.
            SetPaused(true);
        } else if (e.type == InputEventType::FocusGained) {
            SetPaused(false);
        } else {
            forInput.push_back(std::move(e));
        }
    }

    AdvanceTime();
    {
        Scene::DispatchScope scope(*scene_);
        mainQueue_->Drain();
        application_->GetDiskWriter().Deliver();
    }
    scene_->RunStart();
    RunFixedSteps();
    {
        Scene::DispatchScope scope(*scene_);
        input_->ProcessEvents(forInput);
    }
    scene_->RunStart();
    scene_->RunUpdate();
    {
        Scene::DispatchScope scope(*scene_);
        routines_->TickFrame();
    }
    {
        Scene::DispatchScope scope(*scene_);
        tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
    }
    scene_->RunLateUpdate();

    // Cleared before the load below, which runs outside the frame's passes but ahead of Present,
    // so the new scene is what gets shown.
    inFrame_ = false;
    if (pendingScene_) {
        std::string name = std::move(*pendingScene_);
        // Emptied before the builder runs, so a request parked during the load is not wiped out.
        pendingScene_.reset();
        ApplySceneLoad(name);
    }
    backend_->Present(*this);
}

// The quit flag is checked before each step, so a quit asked for earlier gives 0 frames, as does a
// maxFrames of 0.
int64_t Engine::Run(int64_t maxFrames) {
    int64_t frames = 0;
    while (!quitRequested_ && (maxFrames < 0 || frames < maxFrames)) {
        Step();
        ++frames;
    }
    return frames;
}

}  // namespace engine
