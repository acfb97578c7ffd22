#pragma once

// Component: behaviour attached to a GameObject. Game scripts derive from it
// and override the lifecycle hooks they need.
//
// Lifecycle of one component:
//   Awake        once, when it is added (or, for a template, once the whole
//                instance is built and configured)
//   OnEnable     each time it becomes enabled on an object active in the hierarchy
//   Start        once, before the first FixedUpdate/Update it gets
//   FixedUpdate  every fixed step (Time::fixedDeltaTime of scaled time)
//   Update       every frame
//   LateUpdate   every frame, after routines and tweens
//   OnDisable    each time it stops being enabled-and-active, and before OnDestroy
//   OnDestroy    once, when it is torn down
// Deactivating an object disables the components of its whole subtree
// (children first); activating enables them (parent first).

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Scene;
class Engine;
class ComponentConfig;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // Owner
    // The object this component is on; valid for the component's whole life,
    // OnDisable and OnDestroy included.
    GameObject& GetGameObject() const { return *owner_; }
    Scene& GetScene() const;
    Engine& GetEngine() const;
    template <class T>
    Ref<T> GetComponent() const;

    // Enabled state
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const { return live_ && !IsDestroyed(); }

    // Routines (stopped when this component is disabled or destroyed).
    // Starting on a disabled component or an inactive object logs an error and
    // returns a null handle; Awake may start them.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-frame hooks note when they run as these empty defaults, so the
    // scene stops calling them: an override must not call the base version.
    virtual void FixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
    virtual void Update() { idleHooks_ |= kIdleUpdate; }
    virtual void LateUpdate() { idleHooks_ |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) {}
    // Template properties of this component, before Awake (see ComponentRegistry).
    virtual void Configure(const ComponentConfig& config) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;
    friend class TemplateInstantiator;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool queuedForStart_ = false;
    int32_t updateIndex_ = -1;  // slot in the scene's update list while live
    static constexpr std::uint8_t kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
    std::uint8_t idleHooks_ = 0;  // per-frame hooks this class leaves empty
    int routineCount_ = 0;
};

}  // namespace engine

#include "engine/scene/GameObject.h"
