/*
 * Draws the canvases and finds what lies under a point, using the same tree walk for both so that
 * hits agree with the picture. Draw and HitTest take the canvases from DrawOrder and give each a
 * fresh Walk; Start collects what the ancestors impose on a canvas, and Visit goes down the tree.
 * Draw state is passed by value and so ends with its subtree, while the clips and the blocked flag
 * live in the shared Walk and must be put back on the way out.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/CanvasSpace.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"

namespace engine {

// What one walk over a canvas tree is for: drawing, or finding a hit.
struct UiSystem::Walk {
    Renderer* renderer = nullptr;  // drawing when set
    std::optional<Vec2> point;     // hit testing when set
    Ref<GameObject> hit;
    std::vector<Rect> clips;  // masks above, canvas pixels
    bool blocked = false;     // a group above does not block raycasts
};

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    Graphics& graphics = engine.GetGraphics();
    // Both callbacks capture this, so the destructor has to take them out of the graphics before
    // the object goes.
    drawer_ = graphics.AddDrawer([this](Renderer& renderer) { Draw(renderer); });
    graphics.SetUiHitTest([this](Vec2 p) { return HitTest(p); });
}

UiSystem::~UiSystem() {
    Graphics& graphics = engine_.GetGraphics();
    graphics.RemoveDrawer(drawer_);
    graphics.SetUiHitTest({});
}

void UiSystem::AddCanvas(Ref<Canvas> canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
        canvases_.push_back(canvas);
    }
}

void UiSystem::RemoveCanvas(Ref<Canvas> canvas) {
    std::erase(canvases_, canvas);
}

std::vector<Ref<Canvas>> UiSystem::DrawOrder() {
    // Handles of destroyed canvases are dropped first, which lets the loop below dereference each
    // one without a test.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Ref<Canvas>> out;
    for (const Ref<Canvas>& c : canvases_) {
        if (c->IsActiveAndEnabled() && c->DrawsOnItsOwn()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        // Backdrops first (they sit under the scene anyway), then by order.
        if (a->IsBackdrop() != b->IsBackdrop()) return a->IsBackdrop();
        if (a->GetSortOrder() != b->GetSortOrder()) return a->GetSortOrder() < b->GetSortOrder();
        // With equal sort orders the canvas with the lower sequence number comes first and so lies
        // underneath.
        return a->GetSequence() < b->GetSequence();
    });
    return out;
}

void UiSystem::Start(Canvas& canvas, Walk& walk) {
    GameObject& object = canvas.GetGameObject();
    if (canvas.IsRootCanvas()) {
        Visit(object, canvas.RootPlacement(), {}, walk, true);
        return;
    }
    // A nested canvas that draws on its own still sits where its parents put
    // it, faded and clipped by them.
    UiDrawState state;
    Ref<GameObject> parent = object.GetParent();
    // Alphas multiply up the chain: groups of 0.5 and 0.8 above give 0.4. A group that ignores its
    // parents ends the climb, but not the one below, since masks and tints further up still apply.
    for (Ref<GameObject> p = parent; p; p = p->GetParent()) {
        if (CanvasGroup* g = p->GetComponent<CanvasGroup>().Get(); g && g->IsActiveAndEnabled()) {
            if (!g->IsBlocksRaycasts()) walk.blocked = true;
            state.alpha *= g->GetAlpha();
            if (g->IsIgnoreParentGroups()) break;
        }
    }
    for (Ref<GameObject> p = parent; p; p = p->GetParent()) {
        if (Mask* m = p->GetComponent<Mask>().Get(); m && m->IsActiveAndEnabled()) {
            walk.clips.push_back(RectTransform::Compute(*p).CanvasBounds());
        }
        if (Selectable* s = p->GetComponent<Selectable>().Get(); s && s->IsActiveAndEnabled()) {
            state.tint = state.tint * s->GetSubtreeTint();
        }
    }
    UiPlacement parentPlacement = parent ? RectTransform::Compute(*parent)
                                         : UiPlacement{canvas::Bounds(), Affine2::Identity()};
    if (walk.renderer) {
        for (const Rect& clip : walk.clips) walk.renderer->PushClip(clip);
    }
    // Passing isRoot as true skips the nested canvas test in Visit, which would otherwise turn
    // this very canvas away.
    Visit(object, parentPlacement, state, walk, true);
    if (walk.renderer) {
        // Visit pops the clips it pushed, so the list is back to the ancestors' masks and the pops
        // match the pushes above.
        for (size_t i = 0; i < walk.clips.size(); ++i) walk.renderer->PopClip();
    }
}

void UiSystem::Visit(GameObject& object, const UiPlacement& parent, UiDrawState state, Walk& walk,
                     bool isRoot) {
    if (!object.IsActiveInHierarchy()) return;
    if (!isRoot) {
        // A nested canvas with its own order draws (and is hit) in its own turn;
        // a switched-off one hides its subtree.
        if (Canvas* c = object.GetComponent<Canvas>().Get();
            c && (!c->IsEnabled() || c->IsOverrideSorting())) {
            return;
        }
    }
    // A root canvas arrives with its own placement ready made; other objects are placed inside the
    // parent's.
    UiPlacement placement =
        isRoot && object.GetComponent<Canvas>() && object.GetComponent<Canvas>()->IsRootCanvas()
            ? parent
            : RectTransform::PlaceDefault(object, parent);

    bool blockedBefore = walk.blocked;
    Mask* mask = nullptr;
    // State is gathered before any graphic draws, so a group or tint affects the object's graphics
    // wherever it stands in component order. Layouts are applied here too, before the children are
    // placed and visited.
    for (size_t i = 0; i < object.GetComponentCount(); ++i) {
        Component* c = object.GetComponentAt(i).Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
            state.alpha =
                group->IsIgnoreParentGroups() ? group->GetAlpha() : state.alpha * group->GetAlpha();
            if (!group->IsBlocksRaycasts()) walk.blocked = true;
        } else if (auto* layout = dynamic_cast<LayoutGroup*>(c)) {
            layout->Apply();
        } else if (auto* m = dynamic_cast<Mask*>(c)) {
            mask = m;
        } else if (auto* s = dynamic_cast<Selectable*>(c)) {
            Color tint = s->GetSubtreeTint();
            state.tint = state.tint * tint;
        }
    }

    // The object's own graphics, in component order.
    bool showGraphics = !mask || mask->IsShowMaskGraphic();
    // These are the masks of the ancestors. The object's own mask is pushed later, so it limits
    // its children and not its own graphics.
    bool insideClips = true;
    if (walk.point) {
        for (const Rect& clip : walk.clips) {
            if (!clip.Contains(walk.point->x, walk.point->y)) insideClips = false;
        }
    }
    for (size_t i = 0; i < object.GetComponentCount(); ++i) {
        auto* g = dynamic_cast<Graphic*>(object.GetComponentAt(i).Get());
        if (!g || !g->IsActiveAndEnabled()) continue;
        if (walk.renderer) {
            if (showGraphics) g->Draw(*walk.renderer, placement, state);
        } else if (walk.point && !walk.blocked && insideClips && g->IsRaycastTarget() &&
                   g->Hits(placement, *walk.point)) {
            // Later hits overwrite earlier ones. As children are visited after their parent and
            // siblings in order, the last one left is the topmost.
            walk.hit = Ref<GameObject>(&object);
        }
    }

    if (mask) {
        Rect clip = placement.CanvasBounds();
        walk.clips.push_back(clip);
        if (walk.renderer) walk.renderer->PushClip(clip);
    }
    for (size_t i = 0; i < object.GetChildCount(); ++i) {
        if (GameObject* child = object.GetChild(i).Get()) {
            Visit(*child, placement, state, walk, false);
        }
    }
    if (mask) {
        walk.clips.pop_back();
        if (walk.renderer) walk.renderer->PopClip();
    }

    // The caret of a focused text field, after its text.
    if (walk.renderer) {
        // Coming after the children, the caret lies over the text even when the text is a child of
        // the field.
        if (InputField* field = object.GetComponent<InputField>().Get();
            field && field->IsCaretVisible()) {
            if (Text* text = field->GetTextComponent().Get(); text && text->IsActiveAndEnabled()) {
                UiPlacement tp = RectTransform::Compute(text->GetGameObject());
                TextLayout layout = text->LayOut(*walk.renderer, tp.rect);
                float x = tp.rect.x + 2, top = tp.rect.YMax();
                // For text with no runs the line height is estimated: size 20 gives 24, and the
                // caret then reaches from 2.4 to 21.6 below the line's top.
                float lineHeight = text->GetFontSize() * 1.2f;
                if (!layout.runs.empty()) {
                    const TextRun& r = layout.runs.back();
                    x = r.x + r.width + 2;
                    top = r.top;
                    lineHeight = r.lineHeight;
                } else if (text->GetStyle().alignment == TextAnchor::MiddleLeft ||
                           text->GetStyle().alignment == TextAnchor::MiddleCenter) {
                    // Half a line above the centre is the top of a vertically centred line.
                    top = tp.rect.CenterY() + lineHeight * 0.5f;
                }
                RectDraw caret;
                caret.rect = {x, top - lineHeight * 0.9f, 3, lineHeight * 0.8f};
                caret.transform = tp.toCanvas;
                caret.color = text->GetColor();
                caret.color.a *= state.alpha;
                walk.renderer->DrawRect(caret);
            }
        }
    }
    // The flag is shared by the whole walk; without this, a group that lets taps through would
    // also switch off hits on the siblings that follow.
    walk.blocked = blockedBefore;
}

void UiSystem::Draw(Renderer& renderer) {
    for (const Ref<Canvas>& canvas : DrawOrder()) {
        Canvas* c = canvas.Get();
        if (!c) continue;
        // Backdrops sit below the scene as long as their order stays under 1000: order 5 gives
        // kSceneLayer - 995.
        renderer.SetLayer(c->IsBackdrop() ? kSceneLayer - 1000 + c->GetSortOrder()
                                          : kOverlayLayer + c->GetSortOrder());
        Walk walk;
        walk.renderer = &renderer;
        Start(*c, walk);
    }
}

Ref<GameObject> UiSystem::HitTest(Vec2 canvasPoint) {
    Ref<GameObject> best;
    // Every canvas in draw order; a later hit lies above an earlier one.
    for (const Ref<Canvas>& canvas : DrawOrder()) {
        Canvas* c = canvas.Get();
        // Backdrops are drawn beneath the scene, so they are left out of UI hits.
        if (!c || c->IsBackdrop()) continue;
        Walk walk;
        walk.point = canvasPoint;
        Start(*c, walk);
        if (walk.hit) best = walk.hit;
    }
    return best;
}

}  // namespace engine
