/*
 * Builds an engine on a manual clock and steps it frame by frame for scripted runs. StepSeconds,
 * StepUntil, Click and PressBack all end in Step, which can also move the clock along with each
 * frame. Path lookups share Find. Tap calls the handlers at once through Input, while Click and
 * PressBack queue raw events and step a frame to have them handled.
 */
#include "engine/driver/Driver.h"

#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextSource.h"

namespace engine {

namespace {

// Depth-first search that tests an object before its children. With activeOnly an inactive object
// is passed over, but its children are still visited. The const_cast is needed because a Ref is
// built from a non-const pointer.
Ref<GameObject> FindByName(const GameObject& root, std::string_view name, bool activeOnly) {
    if (root.GetName() == name && (!activeOnly || root.IsActiveInHierarchy())) {
        return Ref<GameObject>(const_cast<GameObject*>(&root));
    }
    for (size_t i = 0; i < root.GetChildCount(); ++i) {
        if (GameObject* child = root.GetChild(i).Get()) {
            if (Ref<GameObject> found = FindByName(*child, name, activeOnly)) return found;
        }
    }
    return {};
}

}  // namespace

Driver::Driver(DriverOptions options)
    : utcOffsetSeconds_(options.utcOffsetSeconds),
      frameDelta_(options.frameDelta),
      syncClock_(options.syncClockWithFrames) {
    std::unique_ptr<Backend> backend = std::move(options.backend);
    if (!backend) backend = std::make_unique<HeadlessBackend>(options.frameDelta);
    // Read back from the back end because a supplied one has its own frame length;
    // options.frameDelta only reaches the default headless one. StepSeconds divides by this value.
    frameDelta_ = backend->GetFrameDelta();
    EngineOptions e;
    e.backend = std::move(backend);
    e.clock = std::make_unique<ManualClock>(options.clockStart, options.utcOffsetSeconds);
    e.seed = options.seed;
    e.dataDir = std::move(options.dataDir);
    e.assetDir = std::move(options.assetDir);
    e.backgroundWrites = options.backgroundWrites;
    engine_ = std::make_unique<Engine>(std::move(e));
}

Driver::~Driver() = default;

Scene& Driver::GetScene() {
    return engine_->GetScene();
}

ManualClock& Driver::GetClock() {
    if (auto* manual = dynamic_cast<ManualClock*>(&engine_->GetClock())) return *manual;
    assert(!"Driver: the engine's clock is not a ManualClock; SetClock a ManualClock instead");
    Log::Error("driver", "the engine's clock is not a ManualClock; a manual one takes its place");
    // The replacement starts at the time the old clock shows, so the wall clock does not jump.
    const double now = engine_->GetClock().NowUnixSeconds();
    auto manual = std::make_unique<ManualClock>(now, utcOffsetSeconds_);
    // Moving the unique_ptr leaves the clock at the same address, so this reference still names it
    // once the engine has taken it.
    ManualClock& out = *manual;
    engine_->SetClock(std::move(manual));
    return out;
}

void Driver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->Step();
        // Runs after the engine's step, so the clock moves by the frame just run. The clock is
        // looked up each time because a step may have swapped it.
        if (syncClock_) GetClock().Advance(engine_->GetTime().unscaledDeltaTime);
    }
}

// Rounds up to whole frames: at 60 fps, 0.51 s is 30.6 frames and steps 31. Zero or negative time
// steps none.
void Driver::StepSeconds(double seconds) {
    const double frames = seconds / frameDelta_;
    // The small slack keeps 0.5 s at 60 fps at 30 frames despite rounding.
    Step(static_cast<int>(std::ceil(frames - 1e-6)));
}

bool Driver::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step();
    }
    // Checks once more after the last frame, so a condition met by that frame still counts, and
    // maxFrames of 0 still tests it once.
    return condition();
}

Ref<GameObject> Driver::Find(std::string_view path) const {
    Scene& scene = engine_->GetScene();
    if (Ref<GameObject> found = scene.Find(path)) return found;
    // Only a bare name goes on to the search by name; a path the scene cannot find ends here.
    if (path.find('/') != path.npos) return {};
    // The active pass covers all roots before the inactive one starts, so an active match under
    // the second root beats an inactive one under the first.
    for (bool activeOnly : {true, false}) {
        for (const Ref<GameObject>& root : scene.GetRoots()) {
            if (Ref<GameObject> found = FindByName(*root, path, activeOnly)) return found;
        }
    }
    return {};
}

bool Driver::Tap(std::string_view path) {
    Ref<GameObject> object = Find(path);
    if (!object) {
        Log::Warning("driver", "tap " + std::string(path) + ": no such object");
        return false;
    }
    return Tap(object);
}

bool Driver::Tap(Ref<GameObject> object) {
    GameObject* o = object.Get();
    if (!o) {
        Log::Warning("driver", "tap: the object is gone");
        return false;
    }
    const std::string path = o->GetPath();
    if (!o->IsActiveInHierarchy()) {
        Log::Warning("driver", "tap " + path + ": not active");
        return false;
    }
    if (Input::IsBlocked(*o)) {
        Log::Warning("driver", "tap " + path + ": not interactable");
        return false;
    }
    // Input::Tap repeats the tests above, so a false here means that neither the object nor a
    // parent has an active down or click handler.
    if (!engine_->GetInput().Tap(object)) {
        Log::Warning("driver", "tap " + path + ": nothing there takes a tap");
        return false;
    }
    return true;
}

// The move goes first, so hover handlers see the pointer arrive before the press. All three events
// are queued ahead of one step and handled in that order.
void Driver::Click(Vec2 canvasPoint) {
    Push(InputEvent::Pointer(InputEventType::PointerMove, canvasPoint));
    Push(InputEvent::Pointer(InputEventType::PointerDown, canvasPoint));
    Push(InputEvent::Pointer(InputEventType::PointerUp, canvasPoint));
    Step();
}

// With both events in one frame and no key grab, Back counts as pressed and released in that frame
// but is not held after it.
void Driver::PressBack() {
    Push(InputEvent::KeyEvent(InputEventType::KeyDown, Key::Back));
    Push(InputEvent::KeyEvent(InputEventType::KeyUp, Key::Back));
    Step();
}

// A missing object and an inactive one both give false.
bool Driver::IsActive(std::string_view path) const {
    Ref<GameObject> object = Find(path);
    return object && object->IsActiveInHierarchy();
}

std::optional<std::string> Driver::GetText(std::string_view path) const {
    Ref<GameObject> object = Find(path);
    if (!object) return std::nullopt;
    Ref<ITextSource> text = object->GetComponent<ITextSource>();
    // The object's own text wins; its children are searched only when it has none.
    if (!text) text = object->GetComponentInChildren<ITextSource>();
    if (!text) return std::nullopt;
    return text->GetDisplayedText();
}

bool Driver::Screenshot(const std::filesystem::path& pngFile) {
    // Drawing is left to the back end; this call adds the warning that names the file and the back
    // end.
    if (engine_->GetBackend().Screenshot(pngFile)) return true;
    Log::Warning("driver", "screenshot " + pngFile.string() + ": the " +
                               engine_->GetBackend().GetName() + " back end cannot draw");
    return false;
}

}  // namespace engine
