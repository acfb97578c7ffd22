#pragma once

// The drawing interface of every component that shows something: scene
// sprites, UI images and texts. It records calls into a DrawList; the back
// end draws the finished list (the SDL back end) or keeps it for tests to
// read (the headless back end). All coordinates are canvas pixels
// (render/CanvasSpace.h).
//
// Order: later calls draw over earlier ones within a layer; a higher layer
// draws over a lower one. Scene objects and canvases pick their layer, so
// they may submit in any order.

#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Renderer {
public:
    Renderer(SpriteLibrary& sprites, FontMetrics& metrics);
    // The back end's real font replaces the stand-in; layout follows it from then on.
    void SetMetrics(FontMetrics& metrics) { metrics_ = &metrics; }

    // Frame
    void BeginFrame();           // forget the last frame's calls
    const DrawList& EndFrame();  // sort by layer; valid until the next BeginFrame
    const DrawList& GetFrame() const { return list_; }
    // The frame ended before the current one (empty before the second frame).
    const DrawList& GetPreviousFrame() const { return previous_; }
    // Whether the frame just ended differs from the one before it (true for
    // the first): a back end may leave the picture on screen as it is.
    bool FrameChanged() const { return changed_; }
    void SetClearColor(Color c) { list_.clearColor = c; }

    // Order
    void SetLayer(int layer) { layer_ = layer; }
    int GetLayer() const { return layer_; }

    // Drawing
    void DrawSprite(const SpriteDraw& draw);
    void DrawRect(const RectDraw& draw);
    void DrawText(const TextDraw& draw);

    // Text measuring, same rules as DrawText. wrapWidth <= 0: one line per '\n'.
    Vec2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth = 0);
    TextLayout LayOut(const TextDraw& draw) {
        return LayOutText(draw.text, draw.style, draw.rect, *metrics_);
    }

    // Clipping (masks). Calls between Push and Pop draw only inside the
    // intersection of every pushed rectangle. Pops must match pushes.
    void PushClip(const Rect& canvasRect);
    void PopClip();
    size_t GetClipDepth() const { return clips_.size(); }

    // Shake: every call from now on lands this many canvas pixels away, clips
    // included (a screen shake moves the whole picture). Hit tests do not move.
    void SetShift(Vec2 shift) { shift_ = shift; }
    Vec2 GetShift() const { return shift_; }

    // Resources
    SpriteLibrary& GetSprites() { return sprites_; }
    FontMetrics& GetMetrics() { return *metrics_; }

private:
    void Add(DrawCommand&& command);

    SpriteLibrary& sprites_;
    FontMetrics* metrics_;
    DrawList list_;
    DrawList previous_;  // the frame before, kept to compare with
    std::vector<Rect> clips_;
    int layer_ = 0;
    Vec2 shift_;
    bool sorted_ = true;
    bool changed_ = true;
    bool ended_ = false;  // previous_ holds a finished frame
};

}  // namespace engine
