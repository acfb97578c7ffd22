#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/render/CanvasSpace.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

Graphics::Graphics(std::string assetRoot)
    : sprites_(std::move(assetRoot)), renderer_(sprites_, approxMetrics_) {
    // Templates can name the engine's own drawing component.
    if (!ComponentRegistry::IsRegistered("SpriteRenderer")) {
        ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    }
}

Graphics::~Graphics() = default;

void Graphics::SetFontMetrics(FontMetrics* metrics) {
    renderer_.SetMetrics(metrics ? *metrics : approxMetrics_);
}

void Graphics::AddSprite(Ref<SpriteRenderer> sprite) {
    RemoveSprite(sprite);
    spriteRenderers_.push_back({sprite, nextSequence_++});
}

void Graphics::RemoveSprite(Ref<SpriteRenderer> sprite) {
    std::erase_if(spriteRenderers_, [&](const Entry& e) { return e.sprite == sprite; });
}

std::vector<SpriteRenderer*> Graphics::SortedSprites() {
    // Each handle is resolved once and the sort runs on plain keys; sequences
    // are unique, so the order is the same as sorting the handles themselves.
    // Destroyed renderers drop out here even if their OnDisable has not run yet.
    struct Keyed {
        int order;
        uint64_t sequence;
        SpriteRenderer* sprite;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(spriteRenderers_.size());
    for (const Entry& e : spriteRenderers_) {
        if (SpriteRenderer* s = e.sprite.Get())
            keyed.push_back({s->GetSortingOrder(), e.sequence, s});
    }
    auto before = [](const Keyed& a, const Keyed& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    };
    // Mostly in order from the last frame already.
    if (!std::is_sorted(keyed.begin(), keyed.end(), before))
        std::sort(keyed.begin(), keyed.end(), before);
    spriteRenderers_.clear();
    std::vector<SpriteRenderer*> out;
    out.reserve(keyed.size());
    for (const Keyed& k : keyed) {
        spriteRenderers_.push_back({Ref<SpriteRenderer>(k.sprite), k.sequence});
        if (k.sprite->IsActiveAndEnabled()) out.push_back(k.sprite);
    }
    return out;
}

const DrawList& Graphics::DrawFrame() {
    ++frames_;
    undrawn_ = false;
    renderer_.BeginFrame();
    renderer_.SetClearColor(clearColor_);
    renderer_.SetLayer(kSceneLayer);
    for (SpriteRenderer* s : SortedSprites()) s->Draw(renderer_);
    // A drawer may add or remove drawers; walk a copy of the ids.
    std::vector<int> ids;
    for (auto& [id, drawer] : drawers_) ids.push_back(id);
    for (int id : ids) {
        auto it =
            std::find_if(drawers_.begin(), drawers_.end(), [&](auto& d) { return d.first == id; });
        if (it == drawers_.end()) continue;
        Drawer drawer = it->second;
        renderer_.SetLayer(kSceneLayer);
        drawer(renderer_);
        // A drawer that forgot a PopClip must not clip everyone after it.
        while (renderer_.GetClipDepth() > 0) renderer_.PopClip();
    }
    const DrawList& list = renderer_.EndFrame();
    picturesChanged_ = sprites_.PixelChanges() != pixelChanges_;
    frameChanged_ = renderer_.FrameChanged() || picturesChanged_;
    pixelChanges_ = sprites_.PixelChanges();
    return list;
}

std::vector<Rect> Graphics::GetChangedAreas() {
    if (!FrameChanged()) return {};
    if (picturesChanged_ || frames_ < 2) return {canvas::Bounds()};
    return ChangedAreas(renderer_.GetPreviousFrame(), renderer_.GetFrame(), renderer_.GetMetrics());
}

int Graphics::AddDrawer(Drawer drawer) {
    int id = nextDrawerId_++;
    drawers_.emplace_back(id, std::move(drawer));
    return id;
}

void Graphics::RemoveDrawer(int id) {
    std::erase_if(drawers_, [&](auto& d) { return d.first == id; });
}

Ref<GameObject> Graphics::HitTest(Vec2 canvasPoint) {
    if (uiHitTest_) {
        if (Ref<GameObject> hit = uiHitTest_(canvasPoint)) return hit;
    }
    return HitTestScene(canvasPoint);
}

Ref<GameObject> Graphics::HitTestScene(Vec2 canvasPoint) {
    std::vector<SpriteRenderer*> sorted = SortedSprites();
    // Topmost first: the reverse of the drawing order.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        SpriteRenderer* s = *it;
        if (s->IsRaycastTarget() && s->GetSprite() && s->Contains(canvasPoint)) {
            return Ref<GameObject>(&s->GetGameObject());
        }
    }
    return {};
}

}  // namespace engine
