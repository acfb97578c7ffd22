#pragma once
// Pool: hands out instances of object templates and parks them again instead
// of destroying them, so a board rebuilt for every level reuses its pieces.
//
//   Ref<GameObject> ball = pool->Spawn(ballTemplate, slotPos);
//   pool->Despawn(ball);                 // inactive, under the pool's object
//   pool->Spawn(ballTemplate) == ball;   // the parked one comes back
//
// Parked instances keep whatever state they had: the code that spawns them
// resets what it needs. Templates are keyed by identity (the shared node the
// resources hand out), so one loaded template is one list.

#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/resources/TemplateNode.h"
#include "engine/scene/Component.h"
#include "framework/pool/Singleton.h"

namespace yondo {

// Implemented by a component of a pooled object that wants to know, when the
// pool sends its messages.
class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    virtual void OnPoolSpawn() = 0;
    virtual void OnPoolDespawn() = 0;
};

// The instances of one template: in use and parked.
struct PoolObjList {
    engine::TemplateRef Template;
    std::vector<engine::Ref<engine::GameObject>> Spawned;
    std::vector<engine::Ref<engine::GameObject>> Despawned;  // the last parked leaves first
};

class Pool : public engine::Component {
public:
    // Handing out. A new instance is made when no usable parked one is left;
    // a parked one destroyed by other code is dropped with an error line.
    engine::Ref<engine::GameObject> Spawn(const engine::TemplateRef& tmpl);
    engine::Ref<engine::GameObject> Spawn(const engine::TemplateRef& tmpl, engine::Vec3 pos);
    engine::Ref<engine::GameObject> Spawn(const engine::TemplateRef& tmpl, engine::Vec3 pos,
                                          engine::Vec3 rot);

    // Taking back. Throws std::invalid_argument for a null instance; an
    // instance this pool did not hand out is destroyed with an error line.
    void Despawn(engine::Ref<engine::GameObject> instance);
    // Every instance of the template in use. Throws std::invalid_argument for
    // a template this pool has never spawned.
    void DespawnAll(const engine::TemplateRef& tmpl);
    // Forgets every template and instance; destroys them all when asked.
    void Clean(bool destroy);

    // Settings
    bool asParentWhenSpawn_ = true;     // hand instances out under the pool's object
    bool asParentAfterDespawn_ = true;  // park instances under the pool's object
    bool sendPoolMsg_ = false;          // call IPoolObject on spawn and despawn

    // Inspection
    size_t SpawnedCount(const engine::TemplateRef& tmpl) const;
    size_t DespawnedCount(const engine::TemplateRef& tmpl) const;
    bool IsSpawned(engine::Ref<engine::GameObject> instance) const {
        return insToList_.count(instance) > 0;
    }

private:
    PoolObjList& ListOf(const engine::TemplateRef& tmpl);
    const PoolObjList* FindList(const engine::TemplateRef& tmpl) const;

    // Lists by template identity; std::map keeps the node pointers stable.
    std::map<const engine::TemplateNode*, PoolObjList> templateToList_;
    std::unordered_map<engine::Ref<engine::GameObject>, PoolObjList*> insToList_;
};

// A Pool with its own static Ins(): the instance created last.
template <class T>
class PoolOf : public Pool {
public:
    static engine::Ref<T> Ins() { return engine::Ref<T>::FromId(ins_); }

protected:
    PoolOf() { ins_ = GetId(); }

private:
    static inline engine::ObjectId ins_;
};

}  // namespace yondo
