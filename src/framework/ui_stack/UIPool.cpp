/*
 * Hands out screen instances and takes them back, parking those that may be reused. Two maps share
 * the state: one holds the live and parked instances of each template, the other leads from a live
 * instance to its template's list. Spawn prefers a parked instance and Despawn parks or destroys,
 * both updating the maps before the instance's components are told.
 */
#include "framework/ui_stack/UIPool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "framework/ui_stack/UIBehaviour.h"

namespace yondo::ui {

using engine::GameObject;
using engine::Ref;

engine::Ref<GameObject> UIPool::Spawn(const engine::TemplateRef& tmpl) {
    if (!tmpl) return {};
    UIPoolObjList& list = _templateToList[tmpl.get()];
    list.Template = tmpl;
    Ref<GameObject> instance;
    while (!list._despawned.empty() && !instance) {
        instance = list._despawned.front();
        list._despawned.pop_front();
        if (!instance) {
            engine::Log::Error("ui",
                               "生成物体:" + tmpl->name +
                                   "时出错，回收池中的一个实例为空，你是否手动的销毁了该物体");
        }
    }
    if (!instance) {
        instance = GetEngine().GetResources().Instantiate(*tmpl, Ref<GameObject>(GetGameObject()),
                                                          tmpl->name);
        if (!instance) return {};
    }
    list._spawned.push_back(instance);
    // The pointer stays good because std::map does not move its elements; Clean, which removes
    // them, clears this map too.
    _insToList[instance] = &list;
    instance->SetActive(true);
    for (const Ref<IUIPoolBehaviour>& b : instance->GetComponents<IUIPoolBehaviour>()) {
        if (b) b->OnUISpawned();
    }
    return instance;
}

void UIPool::Despawn(Ref<GameObject> instance, bool destroy) {
    auto it = _insToList.find(instance);
    if (!instance || it == _insToList.end()) return;
    UIPoolObjList& list = *it->second;
    std::erase(list._spawned, instance);
    if (!destroy) list._despawned.push_back(instance);
    // Gone from the map before the handlers run, so a handler that despawns the same instance
    // again gets no further than the lookup.
    _insToList.erase(it);
    for (const Ref<IUIPoolBehaviour>& b : instance->GetComponents<IUIPoolBehaviour>()) {
        if (b) b->OnUIDespawn();
    }
    if (!instance) return;  // a despawn handler destroyed it
    if (destroy) {
        GetScene().Destroy(instance);
    } else {
        instance->SetActive(false);
        instance->SetParent(Ref<GameObject>(GetGameObject()), false);
    }
}

// Forgets all instances without calling OnUIDespawn. With destroy false the objects stay in the
// scene, and a later Despawn of one does nothing.
void UIPool::Clean(bool destroy) {
    for (auto& [node, list] : _templateToList) {
        if (destroy) {
            for (const Ref<GameObject>& o : list._spawned) {
                if (o) GetScene().Destroy(o);
            }
            for (const Ref<GameObject>& o : list._despawned) {
                if (o) GetScene().Destroy(o);
            }
        }
        list._spawned.clear();
        list._despawned.clear();
    }
    _templateToList.clear();
    _insToList.clear();
}

size_t UIPool::SpawnedCount(const engine::TemplateRef& tmpl) const {
    // Uses find instead of operator[] so that a mere query adds no empty list.
    auto it = _templateToList.find(tmpl.get());
    return it == _templateToList.end() ? 0 : it->second._spawned.size();
}

size_t UIPool::DespawnedCount(const engine::TemplateRef& tmpl) const {
    auto it = _templateToList.find(tmpl.get());
    return it == _templateToList.end() ? 0 : it->second._despawned.size();
}

}  // namespace yondo::ui
