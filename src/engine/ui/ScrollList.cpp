/*
 * Shows a long list with few cells by turning a scroll offset into a range of item indexes. Drags,
 * the wheel and glides move the offset through SetScrollOffset, which clamps it and calls Rebuild.
 * Rebuild sizes and shifts the content object, parks the cells that left the range, then places
 * and binds those that came in. bound_ maps an item index to its cell, and spare_ holds inactive
 * cells that TakeCell hands out before it makes new ones. Update either advances a glide or simply
 * rebuilds.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Below this speed (pixels per second) a glide stops.
constexpr float kStopSpeed = 5.0f;

}  // namespace

void ScrollList::SetCellTemplate(TemplateRef cellTemplate) {
    cellTemplate_ = std::move(cellTemplate);
    // Cells of the old template must not show: start over.
    for (auto& [index, cell] : bound_) GetScene().Destroy(cell);
    // Parked cells must go too, since TakeCell would hand them out before using the new template.
    for (const Ref<GameObject>& cell : spare_) GetScene().Destroy(cell);
    bound_.clear();
    spare_.clear();
    Rebuild();
}

// A negative count is taken as 0. Parking every cell empties bound_, so Rebuild sees each index in
// range as fresh and calls the binder for it.
void ScrollList::SetItemCount(int count) {
    itemCount_ = std::max(0, count);
    // Every cell may now stand for something else.
    for (auto& [index, cell] : bound_) {
        if (cell) {
            cell->SetActive(false);
            spare_.push_back(cell);
        }
    }
    bound_.clear();
    // Going through the setter clamps the offset again, as a shorter list has a smaller maximum.
    SetScrollOffset(offset_);
}

// Only calls the binder; no cell is made, moved or parked. The binder must not change the item
// count or the template, because the loop is walking bound_.
void ScrollList::Refresh() {
    for (auto& [index, cell] : bound_) {
        if (cell && binder_) binder_(cell, index);
    }
}

float ScrollList::Stride() const {
    return horizontal ? cellSize.x + spacing.x : cellSize.y + spacing.y;
}

// Rounds up so that a partly filled last row counts: 10 items in 3 columns give (10 + 2) / 3 = 4
// rows.
int ScrollList::Rows() const {
    int across = std::max(1, columns);
    return (itemCount_ + across - 1) / across;
}

// Each stride includes a gap, but the last row has none after it, so one spacing comes off. Four
// rows of 100 with spacing 10 and padding 5 + 5 give 10 + 440 - 10 = 440.
float ScrollList::ContentLength() const {
    int rows = Rows();
    float lead = horizontal ? padding.left + padding.right : padding.top + padding.bottom;
    if (rows == 0) return lead;
    return lead + rows * Stride() - (horizontal ? spacing.x : spacing.y);
}

float ScrollList::ViewLength() const {
    Rect r = RectTransform::Compute(GetGameObject()).rect;
    return horizontal ? r.width : r.height;
}

// Content shorter than the view gives 0, which also keeps the upper bound of the clamp in
// SetScrollOffset from falling below its lower one.
float ScrollList::GetMaxOffset() const {
    return std::max(0.0f, ContentLength() - ViewLength());
}

void ScrollList::SetScrollOffset(float offset) {
    offset_ = std::clamp(offset, 0.0f, GetMaxOffset());
    Rebuild();
}

// With cells of 100, spacing 10, no padding, one column and a view of 300, item 5 spans 550 to
// 650; from offset 0 the list moves to 650 - 300 = 350.
void ScrollList::ScrollTo(int index) {
    if (index < 0 || index >= itemCount_) return;
    int row = index / std::max(1, columns);
    float lead = horizontal ? padding.left : padding.top;
    float start = lead + row * Stride();
    float end = start + (horizontal ? cellSize.x : cellSize.y);
    float view = ViewLength();
    // A glide still running would carry the list away from the item on the next Update.
    velocity_ = 0;
    if (start < offset_) {
        SetScrollOffset(start);
    } else if (end > offset_ + view) {
        SetScrollOffset(end - view);
    } else {
        Rebuild();
    }
}

bool ScrollList::IsItemVisible(int index) const {
    if (index < 0 || index >= itemCount_) return false;
    int row = index / std::max(1, columns);
    float start = (horizontal ? padding.left : padding.top) + row * Stride();
    float end = start + (horizontal ? cellSize.x : cellSize.y);
    // Half a pixel of slack keeps float rounding from hiding an item that sits exactly at an edge.
    return start >= offset_ - 0.5f && end <= offset_ + ViewLength() + 0.5f;
}

// Rebuild also binds a row of margin on either side, so a cell returned here may lie outside the
// viewport.
Ref<GameObject> ScrollList::GetCell(int index) const {
    auto it = bound_.find(index);
    return it == bound_.end() ? Ref<GameObject>() : it->second;
}

std::vector<int> ScrollList::GetBoundItems() const {
    std::vector<int> out;
    for (const auto& [index, cell] : bound_) out.push_back(index);
    return out;
}

// Searches the bound cells one by one; a parked cell stands for no item and gives -1.
int ScrollList::GetItemOf(Ref<GameObject> cell) const {
    for (const auto& [index, c] : bound_) {
        if (c == cell) return index;
    }
    return -1;
}

// Y grows upwards, so rows are measured down from YMax. Vertically, with 3 columns, cells of 100,
// spacing 10 and no padding, item 7 is row 2, column 1: its left edge is 110 from the content's
// left and its bottom 320 below the top. When horizontal, rows advance along x and columns run
// downwards.
Rect ScrollList::CellRect(int index, const Rect& content) const {
    int across = std::max(1, columns);
    int row = index / across, col = index % across;
    if (horizontal) {
        float x = content.x + padding.left + row * Stride();
        float y = content.YMax() - padding.top - col * (cellSize.y + spacing.y) - cellSize.y;
        return {x, y, cellSize.x, cellSize.y};
    }
    float x = content.x + padding.left + col * (cellSize.x + spacing.x);
    float y = content.YMax() - padding.top - row * Stride() - cellSize.y;
    return {x, y, cellSize.x, cellSize.y};
}

void ScrollList::EnsureContent() {
    if (content_) return;
    content_ = GetGameObject().FindChild("Content");
    if (!content_) content_ = GetScene().Create("Content", Ref<GameObject>(&GetGameObject()));
    if (!content_) return;
    // Rebuild uses this component without checking for null.
    if (!content_->GetComponent<RectTransform>()) content_->AddComponent<RectTransform>();
}

// Spares whose object is gone are dropped on the way. The result may still show its former item,
// so the caller has to bind it; it is null when there is no spare and no template.
Ref<GameObject> ScrollList::TakeCell() {
    while (!spare_.empty()) {
        Ref<GameObject> cell = spare_.back();
        spare_.pop_back();
        if (cell) {
            cell->SetActive(true);
            return cell;
        }
    }
    if (!cellTemplate_) return {};
    Ref<GameObject> cell =
        GetEngine().GetResources().Instantiate(*cellTemplate_, content_, "<scroll list cell>");
    if (cell && !cell->GetComponent<RectTransform>()) cell->AddComponent<RectTransform>();
    return cell;
}

void ScrollList::Rebuild() {
    EnsureContent();
    if (!content_) return;
    // The content spans the whole list across and its items along; it moves by the offset.
    RectTransform* content = content_->GetComponent<RectTransform>().Get();
    float length = ContentLength();
    if (horizontal) {
        content->SetAnchors({0, 0}, {0, 1});
        content->pivot = {0, 1};
        content->sizeDelta = {length, 0};
        content->SetAnchoredPosition({-offset_, 0});
    } else {
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0, 1};
        content->sizeDelta = {0, length};
        content->SetAnchoredPosition({0, offset_});
    }

    int across = std::max(1, columns);
    int rows = Rows();
    float lead = horizontal ? padding.left : padding.top;
    float stride = Stride();
    int firstRow = 0, lastRow = -1;
    // Without rows or with a zero stride, lastRow stays -1, which makes last -1 below: the range
    // is empty and every cell gets parked.
    if (rows > 0 && stride > 0) {
        // One row of margin either side, so a fling never shows a gap.
        firstRow = std::max(0, static_cast<int>(std::floor((offset_ - lead) / stride)) - 1);
        lastRow = std::min(
            rows - 1, static_cast<int>(std::floor((offset_ + ViewLength() - lead) / stride)) + 1);
    }
    // Rows become item indexes: rows 1 to 6 in 3 columns are items 3 to 20, cut short at the last
    // item when its row is not full.
    int first = firstRow * across;
    int last = std::min(itemCount_ - 1, (lastRow + 1) * across - 1);

    // Parking comes before taking, so cells that scroll out can serve the rows coming in during
    // the same pass. Entries whose cell is gone are erased and filled again as fresh ones.
    for (auto it = bound_.begin(); it != bound_.end();) {
        if (it->first < first || it->first > last || !it->second) {
            if (it->second) {
                it->second->SetActive(false);
                spare_.push_back(it->second);
            }
            it = bound_.erase(it);
        } else {
            ++it;
        }
    }
    // Must follow the anchor, size and position changes above, as the cells are placed against
    // this rectangle.
    Rect contentRect = content->Place(RectTransform::Compute(GetGameObject())).rect;
    for (int index = first; index <= last; ++index) {
        Ref<GameObject> cell = GetCell(index);
        bool fresh = !cell;
        if (fresh) {
            cell = TakeCell();
            // Without a cell for this index there would be none for the later ones either.
            if (!cell) break;
            bound_[index] = cell;
        }
        // Kept cells are placed again too, so changes to cellSize, spacing or padding reach them.
        // The position runs from the content's top-left corner to the cell's pivot: a left edge at
        // 110, width 100 and pivot 0.5 give x = 160.
        if (RectTransform* rt = cell->GetComponent<RectTransform>().Get()) {
            Rect target = CellRect(index, contentRect);
            rt->SetAnchors({0, 1}, {0, 1});
            rt->sizeDelta = {target.width, target.height};
            rt->SetAnchoredPosition({target.x + target.width * rt->pivot.x - contentRect.x,
                                     target.y + target.height * rt->pivot.y - contentRect.YMax()});
        }
        // Comes last, so the binder gets a cell that is already placed and that GetItemOf can
        // find.
        if (fresh && binder_) binder_(cell, index);
    }
}

void ScrollList::OnPointerDown(const PointerEvent&) {
    // A touch stops a glide, as a finger on a spinning list would.
    velocity_ = 0;
}

void ScrollList::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = 0;
    lastDragTime_ = GetEngine().GetTime().unscaledTime;
}

// Dragging left or up moves further into the list. The speed comes from the clamped movement, so
// pulling against an end adds none.
void ScrollList::OnDrag(const PointerEvent& event) {
    float move = horizontal ? -event.delta.x : event.delta.y;
    float before = offset_;
    SetScrollOffset(offset_ + move);
    double now = GetEngine().GetTime().unscaledTime;
    float dt = static_cast<float>(now - lastDragTime_);
    lastDragTime_ = now;
    // Several moves can land in one frame; average them into the frame's speed.
    float moved = offset_ - before;
    if (dt > 0) {
        float speed = moved / dt;
        // The first sample is taken whole; later ones pull the speed 80% of the way, so 100
        // followed by a sample of 200 gives 180.
        velocity_ = velocity_ == 0 ? speed : velocity_ + (speed - velocity_) * 0.8f;
    } else {
        // No time has passed since the last move, so there is nothing to divide by; a move of 3
        // pixels adds 3 * 60 * 0.2 = 36 instead.
        velocity_ += moved * 60.0f * 0.2f;
    }
}

// With inertia the speed stays, and Update starts the glide once dragging_ is false.
void ScrollList::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    if (!inertia) velocity_ = 0;
}

void ScrollList::OnScroll(const PointerEvent& event) {
    velocity_ = 0;
    float delta = horizontal ? event.scrollDelta.x : event.scrollDelta.y;
    SetScrollOffset(offset_ - delta);
}

void ScrollList::Awake() {
    EnsureContent();
}

void ScrollList::Update() {
    if (!dragging_ && velocity_ != 0) {
        float dt = GetEngine().GetTime().unscaledDeltaTime;
        float before = offset_;
        SetScrollOffset(offset_ + velocity_ * dt);
        // Raising the rate to the frame's time makes the slowdown independent of frame rate: the
        // factors of all frames in one second multiply to decelerationRate.
        velocity_ *= std::pow(decelerationRate, dt);
        // At an end, or slow enough: stop.
        if (offset_ == before || std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
        return;
    }
    // Runs each frame without a glide, so a resized viewport or changed layout fields take effect
    // without a call.
    Rebuild();
}

// Only stores settings; keys that are missing keep their current values, and cells appear at the
// next Rebuild.
void ScrollList::Configure(const ComponentConfig& config) {
    if (config.Has("cellSize")) {
        Vec3 c = config.GetVec3("cellSize");
        cellSize = {c.x, c.y};
    }
    if (config.Has("spacing")) {
        Vec3 s = config.GetVec3("spacing");
        spacing = {s.x, s.y};
    }
    columns = std::max(1, config.GetInt("columns", columns));
    horizontal = config.GetBool("horizontal", horizontal);
    if (config.Has("padding")) {
        const PropertyValue& p = config.Get("padding");
        padding = {p[size_t(0)].AsFloat(), p[size_t(1)].AsFloat(), p[size_t(2)].AsFloat(),
                   p[size_t(3)].AsFloat()};
    }
    decelerationRate = config.GetFloat("decelerationRate", decelerationRate);
    inertia = config.GetBool("inertia", inertia);
    if (config.Has("cellTemplate")) {
        std::string path = config.GetString("cellTemplate");
        cellTemplate_ = GetEngine().GetResources().LoadTemplate(path);
        if (!cellTemplate_) config.Warn("cellTemplate \"" + path + "\" not found");
    }
}

}  // namespace engine
