#include "puzzle/BallManager.h"

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "puzzle/AutoDespawn.h"
#include "puzzle/BoardTemplates.h"
#include "puzzle/EffectManager.h"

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
        object->SetPosition(pos);
        object->SetLocalScale(Vec3::One());
        object->SetLocalEulerAngles(Vec3{});
    }
    return object;
}

Ref<GameObject> BallManager::InitBall(std::string_view name, Vec3 pos, Ref<GameObject> parent) {
    return SpawnPlaced(GetTemplate(*this, name), pos, parent);
}

Ref<GameObject> BallManager::InitBall(const engine::TemplateRef& tmpl, Vec3 pos,
                                      Ref<GameObject> parent) {
    return SpawnPlaced(tmpl, pos, parent);
}

Ref<GameObject> BottleManager::InitBottle(std::string_view name, Vec3 pos, Ref<GameObject> parent) {
    return SpawnPlaced(GetTemplate(*this, name), pos, parent);
}

Ref<GameObject> BottleManager::InitBottle(const engine::TemplateRef& tmpl, Vec3 pos,
                                          Ref<GameObject> parent) {
    return SpawnPlaced(tmpl, pos, parent);
}

void EffectManager::Awake() {
    CreatePool(*this, "EffectPool");
    GetTemplate(*this, "Effect_GameWin");
}

Ref<GameObject> EffectManager::PlayEffect(std::string_view name, Vec3 pos, Ref<GameObject> parent) {
    return PlayEffect(GetTemplate(*this, name), pos, parent);
}

Ref<GameObject> EffectManager::PlayEffect(const engine::TemplateRef& tmpl, Vec3 pos,
                                          Ref<GameObject> parent) {
    if (!tmpl || !pool_) return {};
    Ref<GameObject> object = pool_->Spawn(tmpl);
    if (!object) return {};
    if (auto despawn = object->GetComponent<AutoDespawn>()) despawn->StartCountdown();
    object->SetPosition(pos);
    if (parent) {
        object->SetParent(parent, true);
        object->SetLocalPosition(pos);
        object->SetLocalEulerAngles(Vec3{});
    }
    return object;
}

}  // namespace game
