#pragma once
// UIPool: screen instances by template, parked for reuse instead of destroyed
// when the caller allows it.
//
//   Ref<GameObject> tip = pool->Spawn(tmpl);   // a parked one when there is one
//   pool->Despawn(tip, false);                 // inactive, under the pool's object
//
// The pool tells the instance's IUIPoolBehaviour components (OnUISpawned,
// OnUIDespawn). A parked instance destroyed by other code is dropped with an
// error line when its turn comes.

#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/resources/TemplateNode.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace yondo::ui {

struct UIPoolObjList {
    engine::TemplateRef Template;
    std::vector<engine::Ref<engine::GameObject>> _spawned;
    std::deque<engine::Ref<engine::GameObject>> _despawned;  // oldest first
};

class UIPool : public engine::Component {
public:
    // Null for a null template.
    engine::Ref<engine::GameObject> Spawn(const engine::TemplateRef& tmpl);
    // Nothing for a null instance or one this pool did not hand out.
    void Despawn(engine::Ref<engine::GameObject> instance, bool destroy);
    void Clean(bool destroy);

    // Inspection
    size_t SpawnedCount(const engine::TemplateRef& tmpl) const;
    size_t DespawnedCount(const engine::TemplateRef& tmpl) const;

private:
    std::map<const engine::TemplateNode*, UIPoolObjList> _templateToList;
    std::unordered_map<engine::Ref<engine::GameObject>, UIPoolObjList*> _insToList;
};

}  // namespace yondo::ui
