/*
 * Works out where a UI object lands by chaining placements from the top of its tree down. Compute
 * climbs to a root canvas or a parentless object, and on the way back anchors, pivot, size and
 * local transform become a rectangle and a map to canvas pixels. No placement is stored here, so
 * each query walks the ancestors again and reflects their current values.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/render/CanvasSpace.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Vec2 ReadVec2(const ComponentConfig& config, std::string_view key, Vec2 fallback) {
    if (!config.Has(key)) return fallback;
    Vec3 v = config.GetVec3(key, {fallback.x, fallback.y, 0});
    return {v.x, v.y};
}

// The size is the anchor box plus sizeDelta: in a parent 200 wide, anchors 0 to 1 with sizeDelta
// -20 give 180, equal anchors with 100 give 100.
UiPlacement PlaceWith(const GameObject& object, const UiPlacement& parent, Vec2 anchorMin,
                      Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta) {
    const Rect& pr = parent.rect;
    float ax0 = pr.x + pr.width * anchorMin.x, ax1 = pr.x + pr.width * anchorMax.x;
    float ay0 = pr.y + pr.height * anchorMin.y, ay1 = pr.y + pr.height * anchorMax.y;
    float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    Vec3 local = object.GetLocalPosition();
    // The pivot sits at the anchor box's point under the pivot, plus the offset.
    float px = ax0 + (ax1 - ax0) * pivot.x + local.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + local.y;
    Vec3 scale = object.GetLocalScale();
    float rotation = object.GetLocalEulerAngles().z;
    // A point is scaled first, then turned, then moved. As the rectangle has its pivot at the
    // origin, scaling and turning happen about the pivot.
    Affine2 local2 = Affine2::Translate(px, py);
    if (rotation != 0) local2 = local2 * Affine2::Rotate(rotation);
    if (scale.x != 1 || scale.y != 1) local2 = local2 * Affine2::Scale(scale.x, scale.y);
    UiPlacement out;
    out.rect = {-w * pivot.x, -h * pivot.y, w, h};
    out.toCanvas = parent.toCanvas * local2;
    return out;
}

}  // namespace

Rect UiPlacement::CanvasBounds() const {
    // All four corners are needed, since rotation can make any of them the extreme one.
    Vec2 corners[4] = {toCanvas.Apply({rect.x, rect.y}), toCanvas.Apply({rect.XMax(), rect.y}),
                       toCanvas.Apply({rect.x, rect.YMax()}),
                       toCanvas.Apply({rect.XMax(), rect.YMax()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UiPlacement::Contains(Vec2 canvasPoint) const {
    // Tests in the object's own space, so a rotated rectangle is hit by its true shape, not by its
    // larger canvas box.
    Vec2 p = toCanvas.Inverse().Apply(canvasPoint);
    return rect.Contains(p.x, p.y);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

Vec2 RectTransform::GetAnchoredPosition() const {
    Vec3 p = GetGameObject().GetLocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec3 local = GetGameObject().GetLocalPosition();
    GetGameObject().SetLocalPosition({p.x, p.y, local.z});
}

void RectTransform::SetSize(Vec2 size, Vec2 parentSize) {
    // The inverse of the size in PlaceWith: 150 wide in a parent of 200 gives -50 with anchors 0
    // to 1, and 150 with equal anchors.
    sizeDelta = {size.x - parentSize.x * (anchorMax.x - anchorMin.x),
                 size.y - parentSize.y * (anchorMax.y - anchorMin.y)};
}

UiPlacement RectTransform::Place(const UiPlacement& parent) const {
    return PlaceWith(GetGameObject(), parent, anchorMin, anchorMax, pivot, sizeDelta);
}

UiPlacement RectTransform::PlaceDefault(const GameObject& object, const UiPlacement& parent) {
    if (RectTransform* rt = object.GetComponent<RectTransform>().Get()) return rt->Place(parent);
    // Fills the parent, unlike a new RectTransform, which is 100 by 100 at the parent's centre.
    return PlaceWith(object, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
}

UiPlacement RectTransform::Compute(const GameObject& object) {
    // A root canvas is the top of every UI tree; its box is the canvas itself.
    if (Canvas* canvas = object.GetComponent<Canvas>().Get(); canvas && canvas->IsRootCanvas()) {
        return canvas->RootPlacement();
    }
    Ref<GameObject> parent = object.GetParent();
    // Without a root canvas above it, the topmost object is placed in the canvas bounds.
    UiPlacement parentPlacement =
        parent ? Compute(*parent) : UiPlacement{canvas::Bounds(), Affine2::Identity()};
    return PlaceDefault(object, parentPlacement);
}

Rect RectTransform::GetCanvasRect() const {
    return Compute(GetGameObject()).CanvasBounds();
}

Vec2 RectTransform::GetSize() const {
    Rect r = Compute(GetGameObject()).rect;
    return {r.width, r.height};
}

void RectTransform::Configure(const ComponentConfig& config) {
    anchorMin = ReadVec2(config, "anchorMin", anchorMin);
    anchorMax = ReadVec2(config, "anchorMax", anchorMax);
    pivot = ReadVec2(config, "pivot", pivot);
    sizeDelta = ReadVec2(config, "sizeDelta", sizeDelta);
    // Read after sizeDelta, so it wins when both are given.
    if (config.Has("size")) {
        // Only meaningful for pinned anchors, where sizeDelta is the size.
        sizeDelta = ReadVec2(config, "size", sizeDelta);
    }
    if (config.Has("anchoredPosition")) {
        SetAnchoredPosition(ReadVec2(config, "anchoredPosition", GetAnchoredPosition()));
    }
}

}  // namespace engine
