#pragma once
// What the board's spawners share: balls, bottles and effects come from
// per-template pools and go back to them, so a new level reuses the last one's
// objects. Each spawner is a scene-wide singleton owning one pool object
// ("BallPool", "BottlePool", "EffectPool"); templates load once per name and are
// kept.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/resources/TemplateNode.h"
#include "framework/pool/Pool.h"

namespace game {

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

}  // namespace game
