#pragma once

// Canvas: the root of a UI tree, drawn above the scene. Its children lay out
// in its box (the whole 720x1280 canvas unless given a size) and draw in tree
// order, parents under children.
//
// Sort order: root canvases draw by sortOrder (then the order they were
// enabled in). A canvas nested inside another draws inline with its parent
// tree unless overrideSorting is set; then it draws at its own sortOrder, so
// a dialog's canvas can rise above its siblings. Hit tests follow the same
// order backwards: the topmost canvas is asked first.
//
// Template properties: "sortOrder", "overrideSorting", "backdrop" (draw
// behind the scene; never hit), "size": [w, h].

#include "engine/render/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Component {
public:
    // Order
    int GetSortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    bool IsOverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }
    // Backdrop canvases draw below the scene layer (wallpapers).
    bool IsBackdrop() const { return backdrop_; }
    void SetBackdrop(bool on) { backdrop_ = on; }

    // Tree
    // True when no ancestor carries a canvas.
    bool IsRootCanvas() const;
    // Draws on its own (a root canvas or a nested one with overrideSorting).
    bool DrawsOnItsOwn() const { return IsRootCanvas() || overrideSorting_; }
    // The draw order actually used: its own, or the nearest drawing ancestor's.
    int GetEffectiveSortOrder() const;

    // Size of the root box; (0, 0) = the whole canvas.
    Vec2 GetSize() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }
    UiPlacement RootPlacement() const;

    // Order among canvases with the same sort order (set when enabled).
    uint64_t GetSequence() const { return sequence_; }

protected:
    void Configure(const ComponentConfig& config) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortOrder_ = 0;
    bool overrideSorting_ = false;
    bool backdrop_ = false;
    Vec2 size_;
    uint64_t sequence_ = 0;
};

}  // namespace engine
