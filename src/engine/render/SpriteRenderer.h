#pragma once

// Draws a sprite at its object's world transform: the picture for bottles,
// balls and other scene objects (UI images draw through the canvas instead).
// Sizes are world units (1 unit = 100 canvas pixels); the picture is centred
// on the object unless the pivot says otherwise.
//
// Template properties (all optional): "sprite": "UI/Style1_Ball3" (atlas and
// name) or "texture": "Style_WallPaper/Style1_WallPaper"; "color": [r, g, b, a]
// or "#RRGGBB[AA]"; "sortingOrder"; "flipX"; "flipY"; "sliced"; "size": [w, h]
// in world units; "pivot": [x, y]; "raycastTarget".

#include "engine/render/ColorTarget.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer;

class SpriteRenderer : public Component, public IColorTarget {
public:
    // Picture
    SpriteHandle GetSprite() const { return sprite_; }
    void SetSprite(SpriteHandle sprite) { sprite_ = sprite; }
    // Looks the sprite up by atlas and name ("UI", "Style1_Ball3"); a missing
    // one leaves no picture (logged by the library). Returns whether found.
    bool SetSprite(std::string_view atlas, std::string_view name);

    // Look
    Color GetColor() const override { return color_; }
    void SetColor(Color color) override { color_ = color; }
    bool GetFlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool GetFlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    // Stretch a 9-slice sprite by its middle only.
    bool IsSliced() const { return sliced_; }
    void SetSliced(bool sliced) { sliced_ = sliced; }

    // Size and placement
    // World size; (0, 0) = the sprite's native size.
    Vec2 GetSize() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }
    // The size drawn now: the set size, or native pixels / 100.
    Vec2 GetDrawnSize() const;
    // Point of the picture on the object's origin, 0..1 from its bottom-left. Default centre.
    Vec2 GetPivot() const { return pivot_; }
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }

    // Order: higher draws over lower; ties keep the order they were enabled in.
    int GetSortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Hit testing: whether taps on the picture find this object (default yes).
    bool IsRaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // Whether a canvas point falls on the picture's rectangle.
    bool Contains(Vec2 canvasPoint) const;

    // Drawing, called by Graphics each frame.
    void Draw(Renderer& renderer) const;
    // Local picture rectangle (world units) and the map from it to the canvas.
    Rect LocalRect() const;
    Affine2 LocalToCanvas() const;

protected:
    void Configure(const ComponentConfig& config) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    SpriteHandle sprite_;
    Color color_ = Color::White();
    Vec2 size_;
    Vec2 pivot_{0.5f, 0.5f};
    int sortingOrder_ = 0;
    bool flipX_ = false;
    bool flipY_ = false;
    bool sliced_ = false;
    bool raycastTarget_ = true;
};

}  // namespace engine
