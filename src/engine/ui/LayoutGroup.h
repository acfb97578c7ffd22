#pragma once

// Layout groups place their active children (those with a RectTransform) in
// a row, a column or a grid inside their own rectangle less the padding.
// The children's anchors are pinned to the group's top-left corner and their
// positions and sizes overwritten, so a child's own anchors do not matter.
// The block of children sits in the group by childAlignment. With
// controlChildWidth/Height the group also sizes the children: the main axis
// is shared out equally, the cross axis filled.
//
// The UI system lays groups out before it draws or hit-tests them; Apply()
// does it at once (tests, code that reads positions right after adding).
//
// Template properties: "padding": [left, right, top, bottom], "spacing"
// (a number, or [x, y] for grids), "childAlignment" (a TextAnchor name),
// "controlChildWidth", "controlChildHeight"; grids: "cellSize": [w, h],
// "constraint": "Flexible" | "FixedColumnCount" | "FixedRowCount",
// "constraintCount".

#include "engine/render/TextStyle.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void Apply() = 0;

protected:
    // The children that take part, and the group's own rectangle.
    std::vector<Ref<RectTransform>> LaidOutChildren() const;
    Rect OwnRect() const;
    // Pins a child to the top-left corner and puts its rectangle at `target`
    // (the group's own space).
    void Place(RectTransform& child, const Rect& target, const Rect& own) const;
    void ConfigureLayout(const ComponentConfig& config);
};

// Row (horizontal) or column (vertical).
class LinearLayoutGroup : public LayoutGroup {
public:
    explicit LinearLayoutGroup(bool horizontal) : horizontal_(horizontal) {}
    float spacing = 0;
    bool controlChildWidth = false;
    bool controlChildHeight = false;

    void Apply() override;

protected:
    void Configure(const ComponentConfig& config) override;

private:
    bool horizontal_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(true) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(false) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns and rows used for `count` children in a rectangle `innerWidth` wide.
    void GridShape(int count, float innerWidth, int& columns, int& rows) const;
    void Apply() override;

protected:
    void Configure(const ComponentConfig& config) override;
};

}  // namespace engine
