/*
 * Spawns pooled effect objects and starts the countdown that parks them again. The overload taking
 * a name resolves the template and forwards to the other, which does the placing.
 */
#include "puzzle/EffectManager.h"

#include "engine/scene/GameObject.h"
#include "puzzle/AutoDespawn.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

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
        // The position was set in world space above; under a parent the same numbers are reused as
        // a local offset, which is what holds.
        object->SetLocalPosition(pos);
        object->SetLocalEulerAngles(Vec3{});
    }
    return object;
}

}  // namespace game
