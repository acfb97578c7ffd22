/*
 * Works out where a canvas stands in the draw order and registers it with the UI system while it
 * is enabled. Both order queries walk up the parents, so the answer follows the current tree
 * rather than a cached one.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/render/CanvasSpace.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool Canvas::IsRootCanvas() const {
    for (Ref<GameObject> p = GetGameObject().GetParent(); p; p = p->GetParent()) {
        if (p->GetComponent<Canvas>()) return false;
    }
    return true;
}

// A nested canvas without overrideSorting, under a root with sort order 5, returns 5 whatever its
// own sortOrder_ holds.
int Canvas::GetEffectiveSortOrder() const {
    if (DrawsOnItsOwn()) return sortOrder_;
    for (Ref<GameObject> p = GetGameObject().GetParent(); p; p = p->GetParent()) {
        if (Canvas* c = p->GetComponent<Canvas>().Get(); c && c->DrawsOnItsOwn()) {
            return c->GetSortOrder();
        }
    }
    return sortOrder_;
}

UiPlacement Canvas::RootPlacement() const {
    // Both sides must be positive: a size of (300, 0) falls back to the whole canvas.
    Vec2 size = size_.x > 0 && size_.y > 0 ? size_ : Vec2{canvas::kWidth, canvas::kHeight};
    return {{0, 0, size.x, size.y}, Affine2::Identity()};
}

void Canvas::Configure(const ComponentConfig& config) {
    sortOrder_ = config.GetInt("sortOrder", sortOrder_);
    overrideSorting_ = config.GetBool("overrideSorting", overrideSorting_);
    backdrop_ = config.GetBool("backdrop", backdrop_);
    if (config.Has("size")) {
        Vec3 s = config.GetVec3("size");
        size_ = {s.x, s.y};
    }
}

void Canvas::OnEnable() {
    UiSystem& ui = GetEngine().GetUi();
    // Taken again on each enable, before the canvas is registered.
    sequence_ = ui.NextSequence();
    ui.AddCanvas(Ref<Canvas>(this));
}

void Canvas::OnDisable() {
    GetEngine().GetUi().RemoveCanvas(Ref<Canvas>(this));
}

}  // namespace engine
