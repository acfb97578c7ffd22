/*
 * Turns a scene object's transform and a sprite handle into one draw command, and uses the same
 * geometry for hit tests. The drawn size and pivot give a local rectangle in world units;
 * LocalToCanvas maps it to the canvas for Draw, and its inverse brings a canvas point back for
 * Contains. Configure fills the fields from template properties, while enabling and disabling add
 * and remove the component in Graphics.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/CanvasSpace.h"
#include "engine/render/ColorProperty.h"
#include "engine/render/Graphics.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

bool SpriteRenderer::SetSprite(std::string_view atlas, std::string_view name) {
    sprite_ = GetEngine().GetGraphics().GetSprites().LoadSprite(atlas, name);
    return static_cast<bool>(sprite_);
}

Vec2 SpriteRenderer::GetDrawnSize() const {
    // One non-zero component is enough to count as set, so (2, 0) gives zero height, not the
    // native one.
    if (size_.x != 0 || size_.y != 0) return size_;
    Vec2 native = GetEngine().GetGraphics().GetSprites().NativeSize(sprite_);
    return native * (1.0f / canvas::kPixelsPerUnit);
}

Rect SpriteRenderer::LocalRect() const {
    Vec2 s = GetDrawnSize();
    return {-s.x * pivot_.x, -s.y * pivot_.y, s.x, s.y};
}

Affine2 SpriteRenderer::LocalToCanvas() const {
    // The object's transform as an affine of the x-y plane, read off three points.
    Vec3 points[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    GetGameObject().TransformPoints(points);
    const Vec3 o = points[0], ex = points[1], ey = points[2];
    // The axes are the moved unit points minus the moved origin: an unrotated object at (3, 4)
    // with scale 2 gives (2, 0), (0, 2) and offset (3, 4). Depth is dropped.
    Affine2 local{ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y};
    return canvas::WorldToCanvasMap() * local;
}

bool SpriteRenderer::Contains(Vec2 canvasPoint) const {
    Vec2 p = LocalToCanvas().Inverse().Apply(canvasPoint);
    return LocalRect().Contains(p.x, p.y);
}

void SpriteRenderer::Draw(Renderer& renderer) const {
    if (!sprite_) return;
    SpriteDraw d;
    d.sprite = sprite_;
    // In pixels of an unscaled object, so 9-slice borders (native pixels) keep their size.
    constexpr float k = canvas::kPixelsPerUnit;
    Rect r = LocalRect();
    // A centred 2x1 unit sprite becomes {-100, -50, 200, 100}; the 1/k scale in the transform
    // cancels the factor, so it lands in the same place.
    d.rect = {r.x * k, r.y * k, r.width * k, r.height * k};
    d.transform = LocalToCanvas() * Affine2::Scale(1 / k, 1 / k);
    d.color = color_;
    d.flipX = flipX_;
    d.flipY = flipY_;
    d.sliced = sliced_;
    renderer.DrawSprite(d);
}

void SpriteRenderer::Configure(const ComponentConfig& config) {
    SpriteLibrary& sprites = GetEngine().GetGraphics().GetSprites();
    if (config.Has("sprite")) {
        std::string path = config.GetString("sprite");
        size_t slash = path.find('/');
        // Split at the first slash, so "UI/a/b" asks atlas "UI" for "a/b"; without a slash the
        // sprite becomes null.
        sprite_ = slash == std::string::npos
                      ? SpriteHandle{}
                      : sprites.LoadSprite(path.substr(0, slash), path.substr(slash + 1));
        if (!sprite_)
            config.Warn("SpriteRenderer: no sprite \"" + path + "\" (want \"Atlas/Name\")");
    } else if (config.Has("texture")) {
        sprite_ = sprites.LoadTexture(config.GetString("texture"));
        if (!sprite_)
            config.Warn("SpriteRenderer: no texture \"" + config.GetString("texture") + "\"");
    }
    // Current values serve as defaults, so a property left out keeps what the field holds.
    color_ = ReadColor(config.Get("color"), color_);
    sortingOrder_ = config.GetInt("sortingOrder", sortingOrder_);
    flipX_ = config.GetBool("flipX", flipX_);
    flipY_ = config.GetBool("flipY", flipY_);
    sliced_ = config.GetBool("sliced", sliced_);
    raycastTarget_ = config.GetBool("raycastTarget", raycastTarget_);
    if (config.Has("size")) size_ = config.GetVec3("size").XY();
    if (config.Has("pivot")) pivot_ = config.GetVec3("pivot", {0.5f, 0.5f}).XY();
}

void SpriteRenderer::OnEnable() {
    GetEngine().GetGraphics().AddSprite(Ref<SpriteRenderer>(this));
}

void SpriteRenderer::OnDisable() {
    GetEngine().GetGraphics().RemoveSprite(Ref<SpriteRenderer>(this));
}

}  // namespace engine
