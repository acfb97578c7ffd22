#pragma once

// UiSystem: the canvases of one engine, drawn every frame above the scene and
// asked first by the hit test. The engine owns it (Engine::GetUi) from its
// start to just before its graphics go; canvases add themselves while enabled.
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
    // Wires itself into the engine's graphics as a drawer and the UI hit test.
    explicit UiSystem(Engine& engine);
    // Unwires itself; the graphics must still be there.
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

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
    int drawer_ = 0;  // id of its drawer in the engine's graphics
    std::vector<Ref<Canvas>> canvases_;
    uint64_t sequence_ = 0;
};

}  // namespace engine
