/*
 * Turns a group's rectangle and settings into child positions. Each Apply collects the
 * participating children, works out a target rectangle for each in the group's own space, and
 * hands it to Place, which overwrites the child's anchors, size and position. In that space y
 * grows upward, so the top edge is YMax() and columns and grid rows run towards smaller y.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// 0 left/top, 0.5 centre, 1 right/bottom, from a TextAnchor.
float AlignX(TextAnchor a) {
    // Relies on TextAnchor numbering its values row by row, three to a row: 5 gives column 2, so
    // 1.0 here, and row 1, so 0.5 in AlignY.
    return static_cast<int>(a) % 3 * 0.5f;
}
float AlignY(TextAnchor a) {
    return static_cast<int>(a) / 3 * 0.5f;
}

}  // namespace

// Keeps the child order, which becomes the layout order; inactive children leave no gap.
std::vector<Ref<RectTransform>> LayoutGroup::LaidOutChildren() const {
    std::vector<Ref<RectTransform>> out;
    for (const Ref<GameObject>& child : GetGameObject().GetChildren()) {
        if (!child->IsActiveSelf()) continue;
        if (Ref<RectTransform> rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

Rect LayoutGroup::OwnRect() const {
    return RectTransform::Compute(GetGameObject()).rect;
}

void LayoutGroup::Place(RectTransform& child, const Rect& target, const Rect& own) const {
    child.SetAnchors({0, 1}, {0, 1});
    child.sizeDelta = {target.width, target.height};
    // The anchor point is the group's top-left corner; the pivot lands inside the target.
    float px = target.x + target.width * child.pivot.x;
    float py = target.y + target.height * child.pivot.y;
    // For an own rectangle {-100, -50, 200, 100} and target {-90, 10, 40, 30} with a centred
    // pivot, px is -70 and py 25, so the offset from the top-left corner (-100, 50) is {30, -25}.
    child.SetAnchoredPosition({px - own.x, py - own.YMax()});
}

void LayoutGroup::ConfigureLayout(const ComponentConfig& config) {
    if (config.Has("padding")) {
        const PropertyValue& p = config.Get("padding");
        padding = {p[size_t(0)].AsFloat(), p[size_t(1)].AsFloat(), p[size_t(2)].AsFloat(),
                   p[size_t(3)].AsFloat()};
    }
    if (config.Has("childAlignment")) {
        childAlignment = ParseTextAnchor(config.GetString("childAlignment"), childAlignment);
    }
}

void LinearLayoutGroup::Apply() {
    std::vector<Ref<RectTransform>> children = LaidOutChildren();
    if (children.empty()) return;
    Rect own = OwnRect();
    float innerW = own.width - padding.left - padding.right;
    float innerH = own.height - padding.top - padding.bottom;
    size_t n = children.size();
    // Gaps come off before sharing: 320 wide with three children and spacing 10 gives (320 - 20) /
    // 3 = 100 each.
    float share = ((horizontal_ ? innerW : innerH) - spacing * (n - 1)) / n;

    // Sizes first: controlled axes from the group, the rest from the children.
    std::vector<Vec2> sizes;
    float total = 0;
    UiPlacement ownPlacement = RectTransform::Compute(GetGameObject());
    for (const Ref<RectTransform>& c : children) {
        // Resolves the child's present anchors. Place later pins them to a point, so a stretched
        // child keeps the size measured on the first run unless that axis is controlled.
        Rect r = c->Place(ownPlacement).rect;
        Vec2 size{r.width, r.height};
        if (controlChildWidth) size.x = horizontal_ ? share : innerW;
        if (controlChildHeight) size.y = horizontal_ ? innerH : share;
        sizes.push_back(size);
        total += horizontal_ ? size.x : size.y;
    }
    total += spacing * (n - 1);

    float ax = AlignX(childAlignment), ay = AlignY(childAlignment);
    // The cursor is the left edge of the next child in a row, the top edge in a column. Alignment
    // shifts the whole block by a part of the free space: 320 inside, 200 used and centred starts
    // 60 in.
    float cursor = horizontal_ ? own.x + padding.left + (innerW - total) * ax
                               : own.YMax() - padding.top - (innerH - total) * ay;
    for (size_t i = 0; i < n; ++i) {
        Vec2 s = sizes[i];
        Rect target;
        if (horizontal_) {
            float y = own.YMax() - padding.top - (innerH - s.y) * ay - s.y;
            target = {cursor, y, s.x, s.y};
            cursor += s.x + spacing;
        } else {
            float x = own.x + padding.left + (innerW - s.x) * ax;
            target = {x, cursor - s.y, s.x, s.y};
            cursor -= s.y + spacing;
        }
        Place(*children[i], target, own);
    }
}

void LinearLayoutGroup::Configure(const ComponentConfig& config) {
    ConfigureLayout(config);
    spacing = config.GetFloat("spacing", spacing);
    controlChildWidth = config.GetBool("controlChildWidth", controlChildWidth);
    controlChildHeight = config.GetBool("controlChildHeight", controlChildHeight);
}

void GridLayoutGroup::GridShape(int count, float innerWidth, int& columns, int& rows) const {
    int limit = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = limit;
            break;
        case Constraint::FixedRowCount:
            // Rounds up, so the limit is the most rows used: 4 children with a limit of 3 get 2
            // columns and then 2 rows.
            columns = std::max(1, (count + limit - 1) / limit);
            break;
        case Constraint::Flexible:
            // n columns need n cells and n - 1 gaps, so one extra gap is added to the width before
            // dividing: (320 + 10) / (100 + 10) = 3. The 0.001 keeps rounding from losing a column
            // that fits exactly.
            columns = std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x + 0.001f) /
                                                              (cellSize.x + spacing.x))));
            break;
    }
    // No more columns than children, so Apply aligns a block without empty columns.
    columns = std::max(1, std::min(columns, std::max(count, 1)));
    rows = count == 0 ? 0 : (count + columns - 1) / columns;
}

void GridLayoutGroup::Apply() {
    std::vector<Ref<RectTransform>> children = LaidOutChildren();
    if (children.empty()) return;
    Rect own = OwnRect();
    float innerW = own.width - padding.left - padding.right;
    float innerH = own.height - padding.top - padding.bottom;
    int n = static_cast<int>(children.size()), columns = 1, rows = 1;
    GridShape(n, innerW, columns, rows);
    float blockW = columns * cellSize.x + (columns - 1) * spacing.x;
    float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    float left = own.x + padding.left + (innerW - blockW) * AlignX(childAlignment);
    float top = own.YMax() - padding.top - (innerH - blockH) * AlignY(childAlignment);
    for (int i = 0; i < n; ++i) {
        // Fills row by row: with 3 columns, index 5 lands in column 2 of row 1. A short last row
        // starts at the block's left edge.
        int col = i % columns, row = i / columns;
        Rect target{left + col * (cellSize.x + spacing.x),
                    top - row * (cellSize.y + spacing.y) - cellSize.y, cellSize.x, cellSize.y};
        Place(*children[i], target, own);
    }
}

void GridLayoutGroup::Configure(const ComponentConfig& config) {
    ConfigureLayout(config);
    if (config.Has("cellSize")) {
        Vec3 c = config.GetVec3("cellSize");
        cellSize = {c.x, c.y};
    }
    if (config.Has("spacing")) {
        const PropertyValue& s = config.Get("spacing");
        spacing = s.IsNumber() ? Vec2{s.AsFloat(), s.AsFloat()}
                               : Vec2{s[size_t(0)].AsFloat(), s[size_t(1)].AsFloat()};
    }
    std::string c = config.GetString("constraint", "Flexible");
    constraint = c == "FixedColumnCount" ? Constraint::FixedColumnCount
                 : c == "FixedRowCount"  ? Constraint::FixedRowCount
                                         : Constraint::Flexible;
    constraintCount = config.GetInt("constraintCount", constraintCount);
}

}  // namespace engine
