#pragma once

// RectTransform: where a UI object sits inside its parent's rectangle.
//
// Anchors pick a reference box inside the parent (fractions of the parent's
// size; equal min and max pin a point, different ones stretch). The object's
// size is the anchor box plus sizeDelta; its pivot (0..1 of its own size)
// sits at the anchor reference point plus the anchored position. The anchored
// position IS the object's local position (x, y) in canvas pixels, so moves
// and shakes tween UI objects like any other; local rotation and scale turn
// and scale the rectangle about its pivot.
//
// An object under a canvas without a RectTransform behaves as one with the
// defaults below: stretched over its parent, centred pivot.
//
// Template properties (all optional): "anchorMin": [x, y], "anchorMax",
// "pivot", "sizeDelta": [w, h], "anchoredPosition": [x, y] (else the node's
// position), "size": [w, h] (sizeDelta for pinned anchors).

#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"
#include "engine/render/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

// Where an object ended up: its rectangle in its own space (pivot at the
// origin) and the map from that space to canvas pixels.
struct UiPlacement {
    Rect rect;
    Affine2 toCanvas;

    // The axis-aligned canvas box around the placed rectangle.
    Rect CanvasBounds() const;
    // Whether a canvas point falls inside the placed rectangle.
    bool Contains(Vec2 canvasPoint) const;
};

class RectTransform : public Component {
public:
    // Anchors and pivot
    Vec2 anchorMin{0.5f, 0.5f};  // defaults pin the centre of the parent
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};  // canvas pixels added to the anchor box

    // Shorthands
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
    // Anchors (0,0)-(1,1), no offsets: fills the parent.
    void Stretch();
    Vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // Sets sizeDelta so the object is this big in the given parent size.
    void SetSize(Vec2 size, Vec2 parentSize);

    // Placement
    // Where this object lands given its parent's placement.
    UiPlacement Place(const UiPlacement& parent) const;
    // The same with the defaults, for objects that have no RectTransform.
    static UiPlacement PlaceDefault(const GameObject& object, const UiPlacement& parent);
    // Walks up to the canvas (or the root) and back: the placement now.
    static UiPlacement Compute(const GameObject& object);
    // This object's canvas box (axis-aligned bounds of Compute()).
    Rect GetCanvasRect() const;
    Vec2 GetSize() const;  // size in its own space, from Compute()

protected:
    void Configure(const ComponentConfig& config) override;
};

}  // namespace engine
