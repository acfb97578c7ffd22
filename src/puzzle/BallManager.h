#pragma once
// The spawners of the board: balls, bottles and effects come from per-template
// pools and go back to them, so a new level reuses the last one's objects.
// Each manager is a scene-wide singleton owning one pool object ("BallPool",
// "BottlePool", "EffectPool"); templates load once per name and are kept.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/resources/TemplateNode.h"
#include "framework/pool/Pool.h"
#include "framework/pool/Singleton.h"

namespace game {

// What the three managers share: the pool and the templates by name.
class PoolManagerBase {
public:
    engine::Ref<yondo::Pool> GetPool() const { return pool_; }
    // The template of that name, loaded on first use; null when there is none.
    engine::TemplateRef GetTemplate(engine::Component& owner, std::string_view name);
    // Back to the pool (see Pool::Despawn).
    void DeSpawn(engine::Ref<engine::GameObject> object);

protected:
    void CreatePool(engine::Component& owner, const char* poolName);
    void DestroyPool(engine::Component& owner);
    // Spawned, placed at the world position, then under `parent` with that
    // position again and local scale 1 and no rotation.
    engine::Ref<engine::GameObject> SpawnPlaced(const engine::TemplateRef& tmpl, engine::Vec3 pos,
                                                engine::Ref<engine::GameObject> parent);

    engine::Ref<yondo::Pool> pool_;
    std::map<std::string, engine::TemplateRef, std::less<>> templates_;
};

class BallManager : public yondo::Singleton<BallManager>, public PoolManagerBase {
public:
    engine::Ref<engine::GameObject> InitBall(std::string_view name, engine::Vec3 pos,
                                             engine::Ref<engine::GameObject> parent);
    engine::Ref<engine::GameObject> InitBall(const engine::TemplateRef& tmpl, engine::Vec3 pos,
                                             engine::Ref<engine::GameObject> parent);
    // Kept by name, as the design names the field.
    const std::map<std::string, engine::TemplateRef, std::less<>>& ballTemplates() const {
        return templates_;
    }

protected:
    void Awake() override { CreatePool(*this, "BallPool"); }
    void OnDestroy() override { DestroyPool(*this); }
};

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
