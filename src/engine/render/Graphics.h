#pragma once

// Everything that turns the scene into a DrawList once per frame: the sprite
// library, the renderer, the scene's sprite renderers and the drawers other
// systems add (the UI's canvases). One per engine; back ends call DrawFrame
// from Present and draw (or keep) the result.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class GameObject;
class SpriteRenderer;

// Draw layers. Scene objects draw on kSceneLayer; a canvas draws on
// kOverlayLayer + its sort order (above the scene), or below kSceneLayer when
// it is a backdrop (a wallpaper canvas behind the bottles).
inline constexpr int kSceneLayer = 0;
inline constexpr int kOverlayLayer = 1000;

class Graphics {
public:
    explicit Graphics(std::string assetRoot = TUBESORT_ASSET_DIR);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Parts
    SpriteLibrary& GetSprites() { return sprites_; }
    Renderer& GetRenderer() { return renderer_; }
    // The font layout measures with: the back end's real font, or null to go
    // back to the fixed stand-in (headless).
    void SetFontMetrics(FontMetrics* metrics);

    // Frame
    // Builds this frame's DrawList: scene sprites by sorting order, then every
    // drawer. Valid until the next call.
    const DrawList& DrawFrame();
    // The frame last presented. A back end that shows nothing (headless)
    // presents with PresentUndrawn, and the list is built here on the first
    // ask: a bot's frames that no one reads are never drawn.
    const DrawList& GetLastFrame() {
        if (undrawn_) DrawFrame();
        return renderer_.GetFrame();
    }
    void PresentUndrawn() { undrawn_ = true; }
    // Whether the frame last presented looks different from the one drawn
    // before it: other calls, or a made picture (SetPixels) replaced meanwhile.
    // A window shows an unchanged frame by leaving the last one on screen.
    bool FrameChanged() {
        if (undrawn_) DrawFrame();
        return frameChanged_;
    }
    // The parts of the canvas where the frame last built can look different
    // from the one built before it (ChangedAreas): none when FrameChanged is
    // false, the whole canvas when a made picture changed.
    std::vector<Rect> GetChangedAreas();
    int64_t FrameCount() const { return frames_; }
    void SetClearColor(Color c) { clearColor_ = c; }

    // Drawers: called every frame in the order added; each sets its own layers.
    using Drawer = std::function<void(Renderer&)>;
    int AddDrawer(Drawer drawer);  // returns an id for RemoveDrawer
    void RemoveDrawer(int id);

    // Hit testing at a canvas point: the UI's test first (when set), then the
    // topmost scene sprite marked as a raycast target.
    using UiHitTest = std::function<Ref<GameObject>(Vec2 canvasPoint)>;
    void SetUiHitTest(UiHitTest hitTest) { uiHitTest_ = std::move(hitTest); }
    Ref<GameObject> HitTest(Vec2 canvasPoint);
    Ref<GameObject> HitTestScene(Vec2 canvasPoint);

    // Scene sprites (SpriteRenderer registers itself while enabled).
    void AddSprite(Ref<SpriteRenderer> sprite);
    void RemoveSprite(Ref<SpriteRenderer> sprite);
    size_t GetSpriteCount() const { return spriteRenderers_.size(); }

private:
    // Live sprite renderers in draw order (bottom first).
    std::vector<SpriteRenderer*> SortedSprites();

    SpriteLibrary sprites_;
    ApproxFontMetrics approxMetrics_;
    Renderer renderer_;
    Color clearColor_ = Color::Black();
    struct Entry {
        Ref<SpriteRenderer> sprite;
        uint64_t sequence = 0;  // enable order breaks sorting-order ties
    };
    std::vector<Entry> spriteRenderers_;
    uint64_t nextSequence_ = 0;
    std::vector<std::pair<int, Drawer>> drawers_;
    int nextDrawerId_ = 1;
    UiHitTest uiHitTest_;
    int64_t frames_ = 0;
    uint64_t pixelChanges_ = 0;  // the sprite library's count at the last frame
    bool frameChanged_ = true;
    bool picturesChanged_ = true;  // a made picture was replaced before this frame
    bool undrawn_ = false;         // presented since the last DrawFrame, not drawn
};

}  // namespace engine
