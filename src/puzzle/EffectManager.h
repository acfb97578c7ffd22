#pragma once
// The effect spawner: plays pooled effects such as the bottle completion
// burst "Effect_GameWin", each parked again by its AutoDespawn countdown.

#include <string_view>

#include "framework/pool/Singleton.h"
#include "puzzle/PoolManagerBase.h"

namespace game {

class EffectManager : public yondo::Singleton<EffectManager>, public PoolManagerBase {
public:
    // Spawns the effect at the world position (or, with a parent, at that
    // local position under it) and starts its countdown. Null when the
    // template is missing.
    engine::Ref<engine::GameObject> PlayEffect(std::string_view name, engine::Vec3 pos,
                                               engine::Ref<engine::GameObject> parent);
    engine::Ref<engine::GameObject> PlayEffect(const engine::TemplateRef& tmpl, engine::Vec3 pos,
                                               engine::Ref<engine::GameObject> parent);

protected:
    // Loads "Effect_GameWin" at once, so the first completion does not wait for it.
    void Awake() override;
    void OnDestroy() override { DestroyPool(*this); }
};

}  // namespace game
