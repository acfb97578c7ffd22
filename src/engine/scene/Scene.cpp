/*
 * Dispatches component hooks over the object tree and defers destruction until it can disturb no
 * running loop. Once awake, a component is entered by RefreshLive in updateList_ and, until it has
 * started, in startQueue_; the frame passes work from these. Destroy marks objects and queues
 * their ids, and FlushDestroyed tears them down when dispatchDepth_ is back at zero. Hooks may
 * add, move or destroy objects during a walk, so loops go by index or over copies.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"

namespace engine {

Scene::DispatchScope::~DispatchScope() {
    // FlushDestroyed raises the depth itself, so a scope opened by a teardown hook goes from 2
    // back to 1 and starts no second flush.
    if (--scene_.dispatchDepth_ == 0) scene_.FlushDestroyed();
}

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
    tearingDownAll_ = true;
    DestroyAllRoots(false);
    FlushDestroyed();
    roots_.clear();
}

// [SECTION] Objects

Ref<GameObject> Scene::Create(std::string name, Ref<GameObject> parent) {
    if (tearingDownAll_) {
        // Nothing would ever tear it down again (and its routines would outlive it).
        Log::Error("scene", "Create \"" + name + "\": the scene is being destroyed");
        return {};
    }
    GameObject* p = parent.Get();
    if (!parent.GetId().IsNull() && !p) {
        Log::Error("scene", "Create \"" + name + "\": the parent is gone");
        return {};
    }
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    if (p) {
        raw->parent_ = p;
        raw->activeInHierarchy_ = p->activeInHierarchy_;
        p->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return Ref<GameObject>(raw);
}

void Scene::MarkDestroyedSubtree(GameObject& object) {
    object.MarkDestroyed();
    for (auto& c : object.components_) c->MarkDestroyed();
    for (auto& child : object.children_) MarkDestroyedSubtree(*child);
}

void Scene::Destroy(Ref<GameObject> object) {
    GameObject* o = object.Get();
    if (!o) return;
    MarkDestroyedSubtree(*o);
    // One id stands for the whole subtree, since TearDown covers the descendants. A second Destroy
    // finds the handle null and queues nothing.
    destroyQueue_.push_back(o->GetId());
    if (dispatchDepth_ == 0) FlushDestroyed();
}

void Scene::Destroy(Ref<Component> component) {
    Component* c = component.Get();
    if (!c) return;
    c->MarkDestroyed();
    destroyQueue_.push_back(c->GetId());
    if (dispatchDepth_ == 0) FlushDestroyed();
}

Ref<GameObject> Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& root : roots_) {
        if (root->IsDestroyed() || root->name_ != rootName) continue;
        if (slash == std::string_view::npos) return Ref<GameObject>(root.get());
        // Roots may share a name, so a path that fails under one goes on to the next.
        if (Ref<GameObject> found = root->Find(path.substr(slash + 1))) return found;
    }
    return {};
}

std::vector<Ref<GameObject>> Scene::GetRoots() const {
    std::vector<Ref<GameObject>> out;
    for (auto& r : roots_) {
        if (!r->IsDestroyed()) out.push_back(Ref<GameObject>(r.get()));
    }
    return out;
}

void Scene::DontDestroyOnLoad(Ref<GameObject> object) {
    GameObject* o = object.Get();
    if (!o) return;
    if (o->parent_) {
        Log::Warning("scene", o->GetPath() + ": DontDestroyOnLoad only keeps root objects");
    }
    o->dontDestroyOnLoad_ = true;
}

void Scene::DestroyAllRoots(bool keepDontDestroyOnLoad) {
    // Teardown waits until every chosen root is marked, so no hook runs between two turns of the
    // loop and the Refs from GetRoots still resolve.
    DispatchScope scope(*this);
    for (const Ref<GameObject>& root : GetRoots()) {
        if (keepDontDestroyOnLoad && root->dontDestroyOnLoad_) continue;
        Destroy(root);
    }
}

// [SECTION] Lifecycle

void Scene::Call(Component& c, Hook hook, const char* what) {
    // A std::exception ends only this hook, and the caller's loop goes on to the next component.
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        Log::Error("scene", c.GetGameObject().GetPath() + ": " + what + ": " + e.what());
    }
}

void Scene::AwakeComponent(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    Call(c, &Component::Awake, "Awake");
    // If Awake disabled or destroyed the component, this finds nothing to turn on and OnEnable
    // does not run.
    RefreshLive(c);
}

void Scene::RefreshLive(Component& c) {
    // live_ is the state last reported to the component, so repeated calls are harmless: only a
    // change runs a hook. Flags and lists are updated before the hook, so one that changes the
    // state again re-enters with consistent data.
    const bool should = c.awoken_ && c.enabled_ && !c.IsDestroyed() && c.owner_->activeInHierarchy_;
    if (should == c.live_) return;
    if (should) {
        c.live_ = true;
        c.updateIndex_ = static_cast<int32_t>(updateList_.size());
        updateList_.push_back(&c);
        ++liveCount_;
        // Enabling, disabling and enabling again before RunStart leaves one queue entry, not two.
        if (!c.started_ && !c.queuedForStart_) {
            c.queuedForStart_ = true;
            startQueue_.push_back(c.GetId());
        }
        Call(c, &Component::OnEnable, "OnEnable");
    } else {
        c.live_ = false;
        // The slot is only blanked: erasing it would shift later components under a pass that
        // walks by index.
        if (c.updateIndex_ >= 0) updateList_[c.updateIndex_] = nullptr;
        c.updateIndex_ = -1;
        --liveCount_;
        if (c.routineCount_ > 0) engine_.GetRoutines().StopAll(c);
        Call(c, &Component::OnDisable, "OnDisable");
    }
}

void Scene::RefreshLiveSubtree(GameObject& object, bool enabling) {
    // A copy, since a hook may create or move children during the walk; the parent_ test below
    // skips a child that went elsewhere. Components are read by index because a hook may add one
    // and make the vector reallocate.
    std::vector<GameObject*> children;
    children.reserve(object.children_.size());
    for (auto& child : object.children_) children.push_back(child.get());
    // Enter parent first, leave children first.
    if (enabling) {
        for (size_t i = 0; i < object.components_.size(); ++i) RefreshLive(*object.components_[i]);
    }
    for (GameObject* child : children) {
        if (child->parent_ == &object) RefreshLiveSubtree(*child, enabling);
    }
    if (!enabling) {
        for (size_t i = 0; i < object.components_.size(); ++i) RefreshLive(*object.components_[i]);
    }
}

void Scene::FlushDestroyed() {
    if (flushing_) return;
    flushing_ = true;
    ++dispatchDepth_;  // hooks run during teardown queue their destroys for this loop
    while (!destroyQueue_.empty()) {
        std::vector<ObjectId> batch;
        // Hooks push into destroyQueue_, so the batch is walked apart from it and new ids form the
        // next round.
        batch.swap(destroyQueue_);
        for (ObjectId id : batch) {
            Object* o = Object::ResolveRaw(id);
            if (!o) continue;  // went with an ancestor already
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                TearDown(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                TearDownComponent(*c);
            }
        }
    }
    --dispatchDepth_;
    flushing_ = false;
}

void Scene::DisableSubtree(GameObject& object) {
    std::vector<GameObject*> children;
    for (auto& child : object.children_) children.push_back(child.get());
    for (GameObject* child : children) DisableSubtree(*child);
    for (size_t i = 0; i < object.components_.size(); ++i) RefreshLive(*object.components_[i]);
}

void Scene::DestroySubtreeHooks(GameObject& object) {
    std::vector<GameObject*> children;
    for (auto& child : object.children_) children.push_back(child.get());
    for (GameObject* child : children) DestroySubtreeHooks(*child);
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.awoken_) {
            c.awoken_ = false;  // OnDestroy once, even if teardown meets it twice
            Call(c, &Component::OnDestroy, "OnDestroy");
        }
    }
}

void Scene::TearDown(GameObject& object) {
    // Each pass covers the whole subtree before the next begins, so every OnDisable comes before
    // the first OnDestroy, and nothing in it is freed while a hook has yet to run.
    DisableSubtree(object);
    DestroySubtreeHooks(object);
    Unlink(object);
}

void Scene::TearDownComponent(Component& c) {
    RefreshLive(c);
    if (c.awoken_) {
        c.awoken_ = false;
        Call(c, &Component::OnDestroy, "OnDestroy");
    }
    auto& list = c.owner_->components_;
    // Looked up after the hooks, which may have changed the list. c dangles once erased.
    auto it = std::find_if(list.begin(), list.end(), [&c](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Scene::Unlink(GameObject& object) {
    auto& list = object.SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it == list.end()) return;
    // Taken out of the list first, so destructors run with the list already whole. object dangles
    // after the reset.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    owned.reset();
}

// [SECTION] Frame passes

void Scene::RunStart() {
    DispatchScope scope(*this);
    // Components queued by a Start hook land past n and wait for the next RunStart; the final
    // erase drops just the first n.
    const size_t n = startQueue_.size();
    for (size_t i = 0; i < n; ++i) {
        auto* c = dynamic_cast<Component*>(Object::Resolve(startQueue_[i]));
        if (!c) continue;
        c->queuedForStart_ = false;
        if (!c->live_ || c->started_) continue;  // queued again when next enabled
        c->started_ = true;
        Call(*c, &Component::Start, "Start");
    }
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<long>(n));
}

void Scene::RunPass(Hook hook, std::uint8_t idleBit, const char* what) {
    DispatchScope scope(*this);
    const size_t n = updateList_.size();  // components enabled during the pass wait for the next
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        // A destroyed component keeps its slot until the flush, hence the last test. An outermost
        // scope flushes after the compaction below, so slots blanked by that flush stay until a
        // later pass.
        if (!c || !c->started_ || (c->idleHooks_ & idleBit) || c->IsDestroyed()) continue;
        Call(*c, hook, what);
    }
    CompactUpdateList();
}

void Scene::RunFixedUpdate() {
    RunPass(&Component::FixedUpdate, Component::kIdleFixedUpdate, "FixedUpdate");
}
void Scene::RunUpdate() {
    RunPass(&Component::Update, Component::kIdleUpdate, "Update");
}
void Scene::RunLateUpdate() {
    RunPass(&Component::LateUpdate, Component::kIdleLateUpdate, "LateUpdate");
}

void Scene::BroadcastApplicationPause(bool paused) {
    DispatchScope scope(*this);
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        // There is no started_ test, so components still waiting for Start are told too.
        if (!c || c->IsDestroyed()) continue;
        try {
            c->OnApplicationPause(paused);
        } catch (const std::exception& e) {
            Log::Error("scene", c->GetGameObject().GetPath() + ": OnApplicationPause: " + e.what());
        }
    }
}

void Scene::CompactUpdateList() {
    // Each live component has one slot, so equal counts mean no blanks. Otherwise A, null, C
    // becomes A, C, and C's updateIndex_ drops from 2 to 1 so that disabling it later blanks the
    // right slot.
    if (liveCount_ == updateList_.size()) return;
    size_t out = 0;
    for (size_t i = 0; i < updateList_.size(); ++i) {
        if (Component* c = updateList_[i]) {
            c->updateIndex_ = static_cast<int32_t>(out);
            updateList_[out++] = c;
        }
    }
    updateList_.resize(out);
}

}  // namespace engine
