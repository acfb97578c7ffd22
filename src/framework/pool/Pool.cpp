/*
 * Reuses scene objects made from templates instead of creating a new one for each request.
 * templateToList_ holds one record per template with its active and parked instances, and
 * insToList_ leads from an active instance back to its record. Spawn puts an instance on the
 * active side and adds the link; Despawn parks it and removes the link. The link is a plain
 * pointer into templateToList_, so the two maps must be cleared together.
 */
#include "framework/pool/Pool.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace yondo {

using engine::GameObject;
using engine::Ref;

Ref<GameObject> Pool::Spawn(const engine::TemplateRef& tmpl) {
    return Spawn(tmpl, engine::Vec3{}, engine::Vec3{});
}

Ref<GameObject> Pool::Spawn(const engine::TemplateRef& tmpl, engine::Vec3 pos) {
    return Spawn(tmpl, pos, engine::Vec3{});
}

Ref<GameObject> Pool::Spawn(const engine::TemplateRef& tmpl, engine::Vec3 pos, engine::Vec3 rot) {
    assert(tmpl && "Pool::Spawn: no template; load it first and check the result");
    PoolObjList& list = ListOf(tmpl);
    Ref<GameObject> instance;
    // Takes the most recently parked instance first. A reference gone empty, because the object
    // was destroyed outside the pool, is dropped with a log and the next one is tried.
    while (!list.Despawned.empty()) {
        Ref<GameObject> parked = list.Despawned.back();
        list.Despawned.pop_back();
        if (!parked) {
            engine::Log::Error("pool",
                               "生成物体:" + tmpl->name +
                                   "时出错，回收池中的一个实例为空，你是否手动的销毁了该物体");
            continue;
        }
        instance = parked;
        instance->SetPosition(pos);
        instance->SetLocalEulerAngles(rot);
        break;
    }
    if (!instance) {
        instance = GetEngine().GetResources().Instantiate(*tmpl, {}, tmpl->name);
        // Returns before anything is recorded as spawned; callers have to check for an empty
        // reference.
        if (!instance) return {};
        instance->SetPosition(pos);
        instance->SetLocalEulerAngles(rot);
    }
    list.Spawned.push_back(instance);
    // Stores the record's address, so templateToList_ must keep its elements in place when other
    // templates are added.
    insToList_[instance] = &list;
    if (asParentWhenSpawn_) instance->SetParent(Ref<GameObject>(&GetGameObject()));
    // Activated once position and parent are set. The message goes last, when the pool already
    // lists the instance as spawned.
    instance->SetActive(true);
    if (sendPoolMsg_) {
        if (auto msg = instance->GetComponent<IPoolObject>()) msg->OnPoolSpawn();
    }
    return instance;
}

void Pool::Despawn(Ref<GameObject> instance) {
    if (!instance) throw std::invalid_argument("ins回收实例不能为空");
    auto it = insToList_.find(instance);
    // No link means the pool does not have it as spawned, so there is no list to park it on and it
    // is destroyed instead.
    if (it == insToList_.end()) {
        engine::Log::Error("pool", instance->GetName() +
                                       " 没有找到回收实例对应的列表,将会直接销毁该物体" +
                                       std::to_string(instance->GetInstanceID()));
        GetScene().Destroy(instance);
        return;
    }
    PoolObjList& list = *it->second;
    list.Spawned.erase(std::remove(list.Spawned.begin(), list.Spawned.end(), instance),
                       list.Spawned.end());
    list.Despawned.push_back(instance);
    instance->SetActive(false);
    if (sendPoolMsg_) {
        if (auto msg = instance->GetComponent<IPoolObject>()) msg->OnPoolDespawn();
    }
    insToList_.erase(it);
    if (asParentAfterDespawn_) instance->SetParent(Ref<GameObject>(&GetGameObject()));
}

void Pool::DespawnAll(const engine::TemplateRef& tmpl) {
    // FindList creates no record, so a template not spawned since the last Clean ends in the
    // exception, while a known one with nothing active passes quietly.
    const PoolObjList* list = tmpl ? FindList(tmpl) : nullptr;
    if (!list) {
        throw std::invalid_argument("no instance pool exists for template \"" +
                                    (tmpl ? tmpl->name : std::string("<null>")) + "\"");
    }
    // Despawn erases from list->Spawned, which would invalidate a loop over that vector, so the
    // loop walks a copy.
    const std::vector<Ref<GameObject>> snapshot = list->Spawned;
    for (const Ref<GameObject>& instance : snapshot) {
        // One destroyed meanwhile has nothing left to park.
        if (instance) Despawn(instance);
    }
}

// With `destroy` false the objects stay in the scene but the pool forgets them; a later Despawn of
// one finds no link and destroys it.
void Pool::Clean(bool destroy) {
    for (auto& [node, list] : templateToList_) {
        if (destroy) {
            for (const auto& o : list.Spawned)
                if (o) GetScene().Destroy(o);
            for (const auto& o : list.Despawned)
                if (o) GetScene().Destroy(o);
        }
        list.Spawned.clear();
        list.Despawned.clear();
    }
    templateToList_.clear();
    insToList_.clear();
}

// Counts list entries, so an active instance destroyed outside the pool is included until Clean.
size_t Pool::SpawnedCount(const engine::TemplateRef& tmpl) const {
    const PoolObjList* list = FindList(tmpl);
    return list ? list->Spawned.size() : 0;
}

size_t Pool::DespawnedCount(const engine::TemplateRef& tmpl) const {
    const PoolObjList* list = FindList(tmpl);
    return list ? list->Despawned.size() : 0;
}

PoolObjList& Pool::ListOf(const engine::TemplateRef& tmpl) {
    // The key is the template's address, so two templates with equal content get separate records.
    // First use creates an empty one.
    PoolObjList& list = templateToList_[tmpl.get()];
    // Holding the template keeps its address from being reused by another one.
    if (!list.Template) list.Template = tmpl;
    return list;
}

const PoolObjList* Pool::FindList(const engine::TemplateRef& tmpl) const {
    auto it = templateToList_.find(tmpl.get());
    return it == templateToList_.end() ? nullptr : &it->second;
}

}  // namespace yondo
