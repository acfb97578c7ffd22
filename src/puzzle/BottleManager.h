#pragma once
// The bottle spawner: pooled bottles by template name, placed in a board row.

#include <string_view>

#include "framework/pool/Singleton.h"
#include "puzzle/PoolManagerBase.h"

namespace game {

class BottleManager : public yondo::Singleton<BottleManager>, public PoolManagerBase {
public:
    engine::Ref<engine::GameObject> InitBottle(std::string_view name, engine::Vec3 pos,
                                               engine::Ref<engine::GameObject> parent);
    engine::Ref<engine::GameObject> InitBottle(const engine::TemplateRef& tmpl, engine::Vec3 pos,
                                               engine::Ref<engine::GameObject> parent);

protected:
    void Awake() override { CreatePool(*this, "BottlePool"); }
    void OnDestroy() override { DestroyPool(*this); }
};

}  // namespace game
