#pragma once
// The ball spawner: pooled balls by template name, placed in a bottle's slot.

#include <map>
#include <string>
#include <string_view>

#include "framework/pool/Singleton.h"
#include "puzzle/PoolManagerBase.h"

namespace game {

class BallManager : public yondo::Singleton<BallManager>, public PoolManagerBase {
public:
    engine::Ref<engine::GameObject> InitBall(std::string_view name, engine::Vec3 pos,
                                             engine::Ref<engine::GameObject> parent);
    engine::Ref<engine::GameObject> InitBall(const engine::TemplateRef& tmpl, engine::Vec3 pos,
                                             engine::Ref<engine::GameObject> parent);
    // The ball templates loaded so far, by name.
    const std::map<std::string, engine::TemplateRef, std::less<>>& ballTemplates() const {
        return templates_;
    }

protected:
    void Awake() override { CreatePool(*this, "BallPool"); }
    void OnDestroy() override { DestroyPool(*this); }
};

}  // namespace game
