/*
 * Both overloads end in SpawnPlaced; the one taking a name first gets its template through
 * GetTemplate, the other skips that lookup.
 */
#include "puzzle/BallManager.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

Ref<GameObject> BallManager::InitBall(std::string_view name, Vec3 pos, Ref<GameObject> parent) {
    return SpawnPlaced(GetTemplate(*this, name), pos, parent);
}

Ref<GameObject> BallManager::InitBall(const engine::TemplateRef& tmpl, Vec3 pos,
                                      Ref<GameObject> parent) {
    return SpawnPlaced(tmpl, pos, parent);
}

}  // namespace game
