/*
 * Spaces a row's active children evenly around its centre, skipping inactive ones so they leave no
 * gap.
 */
#include "puzzle/BoardRow.h"

#include "engine/scene/GameObject.h"

namespace game {

void BoardRow::Layout() {
    const auto children = GetGameObject().GetChildren();
    int active = 0;
    for (const auto& child : children)
        if (child && child->IsActiveSelf()) ++active;
    // Three active children at spacing 1.3 land at x = -1.3, 0 and 1.3.
    float x = -spacing * static_cast<float>(active - 1) / 2.0f;
    for (const auto& child : children) {
        if (!child || !child->IsActiveSelf()) continue;
        engine::Vec3 p = child->GetLocalPosition();
        child->SetLocalPosition(engine::Vec3{x, 0, p.z});
        x += spacing;
    }
}

}  // namespace game
