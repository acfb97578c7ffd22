#pragma once

// ScrollList: a scrolling list or grid over any number of items that keeps
// cells only for the rows in view plus one row either side. Cells are made
// from a template, reused as rows scroll out and in, and handed the index of
// the item they show through the binder; a cell that keeps its item is not
// bound again. Drags scroll it and leave it gliding (inertia) until it slows
// down or meets an end; it never scrolls past either end. The mouse wheel
// scrolls it too.
//
//   list->SetCellTemplate(resources.LoadTemplate("UI/LevelItem"));
//   list->SetBinder([](Ref<GameObject> cell, int index) { ... });
//   list->SetItemCount(2000);
//   list->ScrollTo(nowLevel - 1);
//
// The list's own rectangle is the viewport (put a Mask on it to clip the
// cells); cells live under its "Content" child, made when missing.
//
// Template properties: "cellTemplate" (resource path), "cellSize": [w, h],
// "spacing": [x, y], "columns" (cells per row; rows per column when
// horizontal), "horizontal", "padding": [left, right, top, bottom],
// "decelerationRate" (velocity kept per second, default 0.135), "inertia".

#include <functional>
#include <map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/resources/TemplateNode.h"
#include "engine/scene/Component.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class ScrollList : public Component,
                   public IDragHandler,
                   public IScrollHandler,
                   public IPointerDownHandler {
public:
    using Binder = std::function<void(Ref<GameObject> cell, int index)>;

    // Content
    void SetCellTemplate(TemplateRef cellTemplate);
    void SetBinder(Binder binder) { binder_ = std::move(binder); }
    // Sets how many items there are; every cell in view is bound again.
    void SetItemCount(int count);
    int GetItemCount() const { return itemCount_; }
    // Binds every cell in view again (the items changed, not their number).
    void Refresh();

    // Geometry
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    int columns = 1;  // cells across the scrolling direction
    bool horizontal = false;
    Padding padding;

    // Position: pixels scrolled from the start (the top, or the left).
    float GetScrollOffset() const { return offset_; }
    void SetScrollOffset(float offset);  // clamped to 0..GetMaxOffset()
    float GetMaxOffset() const;
    float GetVelocity() const { return velocity_; }
    // The least scroll that shows the item whole; nothing for a bad index.
    void ScrollTo(int index);
    // Whether an item's cell lies wholly inside the viewport now.
    bool IsItemVisible(int index) const;

    // Motion
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second

    // Cells
    // Cells made so far (in view and parked).
    size_t GetCellCount() const { return bound_.size() + spare_.size(); }
    // The cell showing an item, or null when the item is out of view.
    Ref<GameObject> GetCell(int index) const;
    // Items with cells now, in order.
    std::vector<int> GetBoundItems() const;
    // The item a cell shows, or -1.
    int GetItemOf(Ref<GameObject> cell) const;
    Ref<GameObject> GetContent() const { return content_; }

    // Places cells for the current offset (the list does it every frame and
    // after every change; call it after resizing the list by hand).
    void Rebuild();

    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;

protected:
    void Awake() override;
    void Update() override;
    void Configure(const ComponentConfig& config) override;

private:
    float Stride() const;  // pixels per row along the scroll
    int Rows() const;
    float ContentLength() const;
    float ViewLength() const;
    Rect CellRect(int index, const Rect& content) const;
    Ref<GameObject> TakeCell();
    void EnsureContent();

    TemplateRef cellTemplate_;
    Binder binder_;
    int itemCount_ = 0;
    float offset_ = 0;
    float velocity_ = 0;  // pixels per second along the offset
    bool dragging_ = false;
    double lastDragTime_ = 0;
    Ref<GameObject> content_;
    std::map<int, Ref<GameObject>> bound_;
    std::vector<Ref<GameObject>> spare_;
};

}  // namespace engine
