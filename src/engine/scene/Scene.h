#pragma once

// Scene: the tree of game objects of one engine and the dispatch of the
// lifecycle hooks over it.
//
// Destruction is deferred, creation is not:
// - Destroy(x) makes every handle to x (and to its subtree and components)
//   read null at once. The teardown itself (OnDisable, then OnDestroy, children
//   first, then freeing) runs when the outermost engine callback returns: at
//   the end of the current frame phase during the frame, or before Destroy
//   returns when it is called from outside any callback (a test, a builder).
// - Objects and components created during a phase exist at once (Awake and
//   OnEnable run immediately) but join the frame's passes from the next pass:
//   a component added during Update gets its Start and first Update next frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();  // tears down every object, with callbacks
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return engine_; }

    // Objects
    // A new active object, a root or the last child of parent. A parent handle
    // that is set but stale creates nothing (null result, one log line), nor
    // does a call from a hook run while the scene itself is being destroyed.
    Ref<GameObject> Create(std::string name, Ref<GameObject> parent = {});
    void Destroy(Ref<GameObject> object);
    void Destroy(Ref<Component> component);
    // Root by name, or a path from a root: "UI/GameBoard/btnBack".
    Ref<GameObject> Find(std::string_view path) const;
    std::vector<Ref<GameObject>> GetRoots() const;
    size_t GetRootCount() const { return roots_.size(); }
    // Keeps a root object (and its subtree) when another scene is loaded.
    void DontDestroyOnLoad(Ref<GameObject> object);
    // Destroys every root; keepDontDestroyOnLoad spares the marked ones.
    void DestroyAllRoots(bool keepDontDestroyOnLoad = false);

    // Frame passes, run by the engine's loop.
    void RunStart();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void BroadcastApplicationPause(bool paused);
    // Components currently enabled and active.
    size_t GetLiveComponentCount() const { return liveCount_; }

    // While a scope lives, teardown waits; the outermost one runs it on exit.
    class DispatchScope {
    public:
        explicit DispatchScope(Scene& scene) : scene_(scene) { ++scene_.dispatchDepth_; }
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        Scene& scene_;
    };
    bool IsDispatching() const { return dispatchDepth_ > 0; }

private:
    friend class GameObject;
    friend class Component;
    friend class TemplateInstantiator;

    using Hook = void (Component::*)();
    // Calls a hook, turning an exception into one error line.
    void Call(Component& c, Hook hook, const char* what);
    void AwakeComponent(Component& c);
    // Runs OnEnable/OnDisable where the enabled-and-active state changed.
    void RefreshLive(Component& c);
    void RefreshLiveSubtree(GameObject& object, bool enabling);
    void MarkDestroyedSubtree(GameObject& object);
    void FlushDestroyed();
    void TearDown(GameObject& object);
    void TearDownComponent(Component& c);
    void DisableSubtree(GameObject& object);
    void DestroySubtreeHooks(GameObject& object);
    void Unlink(GameObject& object);  // returns ownership out of the tree and frees it
    void RunPass(Hook hook, std::uint8_t idleBit, const char* what);
    void CompactUpdateList();

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> updateList_;  // live components in order of enabling; null = left
    std::vector<ObjectId> startQueue_;
    std::vector<ObjectId> destroyQueue_;
    size_t liveCount_ = 0;
    int dispatchDepth_ = 0;
    bool flushing_ = false;
    bool tearingDownAll_ = false;
};

}  // namespace engine
