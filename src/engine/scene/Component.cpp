/*
 * Connects a component to its scene and to the engine's routine scheduler, both reached through
 * the object that owns it. SetEnabled changes the flag and leaves the rest to the scene's
 * RefreshLive. The routine methods check the component's own state or the handle's owner before
 * they call the scheduler.
 */
#include "engine/scene/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

Scene& Component::GetScene() const {
    return owner_->GetScene();
}

Engine& Component::GetEngine() const {
    return owner_->GetScene().GetEngine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake only the flag changes; for a template instance, TemplateInstantiator calls
    // RefreshLive after the Awake pass.
    if (!owner_ || !awoken_) return;
    Scene& scene = GetScene();
    Scene::DispatchScope scope(scene);
    scene.RefreshLive(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Checked on the flags rather than IsActiveAndEnabled so that Awake, which
    // runs before OnEnable, may start routines too.
    if (IsDestroyed() || !enabled_ || !owner_->IsActiveInHierarchy()) {
        Log::Error("routine", GetGameObject().GetPath() +
                                  ": StartRoutine on a component that is not active and enabled");
        return {};
    }
    Scene::DispatchScope scope(GetScene());
    return GetEngine().GetRoutines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    RunningRoutine* r = handle.Get();
    // A handle that has ended or belongs to another component is ignored.
    if (!r || r->GetOwner().Get() != this) return;
    GetEngine().GetRoutines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (routineCount_ > 0) GetEngine().GetRoutines().StopAll(*this);
}

}  // namespace engine
