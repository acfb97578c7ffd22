#pragma once

// UiSystem: the canvases of one engine, drawn every frame above the scene and
// asked first by the hit test. Made on first use by UiSystem::Of (a canvas
// being enabled does it); it lives as long as the engine's graphics.
//
// Drawing walks each canvas's tree in order, parents first: layout groups
// place their children, transparency groups multiply their alpha down,
// masks clip what is under them, and every enabled graphic draws.
//
// Hit testing answers the topmost raycast target under a point: the last
// one that drawing would put there. Subtrees under a group that does not
// block raycasts are skipped, and masks clip hits as they clip drawing.

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Vec2.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;
class Renderer;

class UiSystem {
public:
    // The engine's UI system, made (and wired into its graphics) on first use.
    static UiSystem& Of(Engine& engine);
    // The engine's UI system if it has one.
    static UiSystem* Find(Engine& engine);
    explicit UiSystem(Engine& engine) : engine_(engine) {}
    ~UiSystem();

    // Canvases (Canvas::OnEnable/OnDisable call these).
    void AddCanvas(Ref<Canvas> canvas);
    void RemoveCanvas(Ref<Canvas> canvas);
    uint64_t NextSequence() { return ++sequence_; }
    // Canvases that draw on their own, in draw order (bottom first).
    std::vector<Ref<Canvas>> DrawOrder();

    // Frame
    void Draw(Renderer& renderer);
    // Topmost raycast target at a canvas point, or null.
    Ref<GameObject> HitTest(Vec2 canvasPoint);

private:
    struct Walk;
    void Visit(GameObject& object, const UiPlacement& parent, UiDrawState state, Walk& walk,
               bool isRoot);
    void Start(Canvas& canvas, Walk& walk);

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;
    uint64_t sequence_ = 0;
};

// One tagged line ("ui: ...") for a UI data problem the game survives.
void LogUi(std::string_view message);

}  // namespace engine
