/*
 * Creates and destroys a spawner's pool object, keeps its loaded templates by name, and places the
 * objects it hands out. CreatePool has to run first: without a pool, SpawnPlaced returns null and
 * DeSpawn does nothing.
 */
#include "puzzle/PoolManagerBase.h"

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "puzzle/BoardTemplates.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

void PoolManagerBase::CreatePool(engine::Component& owner, const char* poolName) {
    RegisterBoardComponents();
    Ref<GameObject> object = owner.GetScene().Create(poolName);
    if (object) pool_ = object->AddComponent<yondo::Pool>();
}

void PoolManagerBase::DestroyPool(engine::Component& owner) {
    // The pool's object is a root of its own; it goes with its manager.
    if (pool_) owner.GetScene().Destroy(Ref<GameObject>(&pool_->GetGameObject()));
}

// Only a successful load is stored, so a name that failed is tried again on the next call.
engine::TemplateRef PoolManagerBase::GetTemplate(engine::Component& owner, std::string_view name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    engine::TemplateRef loaded = LoadBoardTemplate(owner.GetEngine().GetResources(), name);
    if (loaded) templates_.emplace(std::string(name), loaded);
    return loaded;
}

void PoolManagerBase::DeSpawn(Ref<GameObject> object) {
    if (pool_) pool_->Despawn(object);
}

Ref<GameObject> PoolManagerBase::SpawnPlaced(const engine::TemplateRef& tmpl, Vec3 pos,
                                             Ref<GameObject> parent) {
    if (!tmpl || !pool_) return {};
    Ref<GameObject> object = pool_->Spawn(tmpl);
    if (!object) return {};
    object->SetPosition(pos);
    if (parent) {
        object->SetParent(parent, true);
        // The position is set again once the parent is in place, so the object ends at pos under
        // it. Scale and rotation are reset too, since a pooled object may still carry values from
        // earlier use.
        object->SetPosition(pos);
        object->SetLocalScale(Vec3::One());
        object->SetLocalEulerAngles(Vec3{});
    }
    return object;
}

}  // namespace game
