// Layout groups: rows, columns and grids with padding, spacing, child
// alignment and child sizing.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;
using namespace uitest;

namespace {

// The group: 400x200 with its bottom-left corner at (100, 100). Children
// start 50x40 (sizes as given per case).
constexpr Rect kGroup{100, 100, 400, 200};

// One arrangement of three children in the group, which spans x 100 to 500 and y 100 to 300, with
// y growing upwards. Columns run from the top down, so the first child has the largest y. The test
// copies these settings onto a row or column component and compares the rectangles that Apply
// leaves behind.
struct LinearCase {
    const char* what;
    bool horizontal;
    TextAnchor align;
    // Filled in the order left, right, top, bottom: {20, 0, 10, 30} leaves x 120 to 500 and y 130
    // to 290 for the children.
    Padding padding;
    float spacing;
    // With the width controlled, a row splits its inner width between the children and a column
    // gives each child the whole of it. With the height controlled, a row's children fill the
    // inner height. Otherwise they keep their 50x40.
    bool controlWidth, controlHeight;
    std::vector<Rect> expected;  // canvas rectangles of the three children
};

class LinearLayout : public ::testing::TestWithParam<LinearCase> {};

Ref<GameObject> MakeGroup(Driver& driver, int children) {
    Scene& scene = driver.GetScene();
    Ref<GameObject> root = MakeCanvas(scene, "Canvas");
    Ref<GameObject> group = scene.Create("Group", root);
    Ref<RectTransform> rt = group->AddComponent<RectTransform>();
    // Anchors and pivot at the bottom-left corner make the anchored position equal to the canvas
    // position of the group's own corner, so kGroup can be used as it is.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->pivot = {0, 0};
    rt->sizeDelta = {kGroup.width, kGroup.height};
    rt->SetAnchoredPosition({kGroup.x, kGroup.y});
    for (int i = 0; i < children; ++i) {
        // Anchors and positions that the layout must override.
        Ref<GameObject> c = Box(scene, group, "C" + std::to_string(i), 77, -33, 50, 40);
        c->GetComponent<RectTransform>()->SetAnchors({0.3f, 0.7f}, {0.3f, 0.7f});
    }
    return group;
}

// Loops over the expected rectangles, so the group needs at least that many children, and extra
// ones go unchecked. The checks do not stop the test, so one run reports all the wrong values.
void ExpectRects(Ref<GameObject> group, const std::vector<Rect>& expected, const char* what) {
    for (size_t i = 0; i < expected.size(); ++i) {
        Rect r = group->GetChild(i)->GetComponent<RectTransform>()->GetCanvasRect();
        EXPECT_NEAR(r.x, expected[i].x, 0.01f) << what << " child " << i;
        EXPECT_NEAR(r.y, expected[i].y, 0.01f) << what << " child " << i;
        EXPECT_NEAR(r.width, expected[i].width, 0.01f) << what << " child " << i;
        EXPECT_NEAR(r.height, expected[i].height, 0.01f) << what << " child " << i;
    }
}

TEST_P(LinearLayout, PlacesTheChildren) {
    const LinearCase& c = GetParam();
    Driver driver;
    Ref<GameObject> group = MakeGroup(driver, 3);
    Ref<LinearLayoutGroup> layout;
    if (c.horizontal) {
        layout = group->AddComponent<HorizontalLayoutGroup>();
    } else {
        layout = group->AddComponent<VerticalLayoutGroup>();
    }
    layout->childAlignment = c.align;
    layout->padding = c.padding;
    layout->spacing = c.spacing;
    layout->controlChildWidth = c.controlWidth;
    layout->controlChildHeight = c.controlHeight;
    layout->Apply();
    ExpectRects(group, c.expected, c.what);
    // Laying out again changes nothing.
    layout->Apply();
    // The second pass starts from the places and sizes the first one wrote, so a layout that built
    // on its own results would drift here.
    ExpectRects(group, c.expected, c.what);
}

// Centred row: three 50s and two gaps of 10 make 170, the padding leaves 380, and (380 - 170) / 2
// = 105 added to 120 gives 225. Shared row: 400 less 20 of padding and 40 of gaps is 340, a third
// is 113.333, so the second child starts at 110 + 113.333 + 20 = 243.333. Bottom column: three
// heights of 40 rest on y 104, so the first child, the highest, starts at 184.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinearLayout,
    ::testing::Values(LinearCase{"row from the top-left",
                                 true,
                                 TextAnchor::UpperLeft,
                                 {},
                                 10,
                                 false,
                                 false,
                                 {{100, 260, 50, 40}, {160, 260, 50, 40}, {220, 260, 50, 40}}},
                      LinearCase{"row centred, padded",
                                 true,
                                 TextAnchor::MiddleCenter,
                                 {20, 0, 10, 30},
                                 10,
                                 false,
                                 false,
                                 {{225, 190, 50, 40}, {285, 190, 50, 40}, {345, 190, 50, 40}}},
                      LinearCase{"row to the lower right",
                                 true,
                                 TextAnchor::LowerRight,
                                 {0, 5, 0, 5},
                                 0,
                                 false,
                                 false,
                                 {{345, 105, 50, 40}, {395, 105, 50, 40}, {445, 105, 50, 40}}},
                      LinearCase{"row sharing out the width",
                                 true,
                                 TextAnchor::UpperLeft,
                                 {10, 10, 10, 10},
                                 20,
                                 true,
                                 true,
                                 {{110, 110, 113.333f, 180},
                                  {243.333f, 110, 113.333f, 180},
                                  {376.667f, 110, 113.333f, 180}}},
                      LinearCase{"column from the top",
                                 false,
                                 TextAnchor::UpperCenter,
                                 {},
                                 5,
                                 false,
                                 false,
                                 {{275, 260, 50, 40}, {275, 215, 50, 40}, {275, 170, 50, 40}}},
                      LinearCase{"column at the bottom, full width",
                                 false,
                                 TextAnchor::LowerLeft,
                                 {8, 8, 0, 4},
                                 0,
                                 true,
                                 false,
                                 {{108, 184, 384, 40}, {108, 144, 384, 40}, {108, 104, 384, 40}}}),
    [](const ::testing::TestParamInfo<LinearCase>& info) {
        // gtest allows no spaces or punctuation in these names, so the index is used and the
        // description goes into the failure message.
        return "Case" + std::to_string(info.index);
    });

// One grid with its expected shape and the place of its last child, which depends on shape, fill
// order and alignment together.
struct GridCase {
    const char* what;
    GridLayoutGroup::Constraint constraint;
    // Columns or rows, whichever the constraint fixes; 0 in the flexible cases, where the width
    // decides.
    int count;
    int children;
    TextAnchor align;
    int columns, rows;
    Rect last;  // where the last child lands
};

class GridLayout : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridLayout, FillsRowsLeftToRight) {
    const GridCase& c = GetParam();
    Driver driver;
    Ref<GameObject> group = MakeGroup(driver, c.children);
    Ref<GridLayoutGroup> grid = group->AddComponent<GridLayoutGroup>();
    grid->cellSize = {60, 50};
    grid->spacing = {10, 5};
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->childAlignment = c.align;
    int columns = 0, rows = 0;
    // The shape is asked for directly, before the children are placed, so a wrong count shows up
    // apart from a wrong position.
    grid->GridShape(c.children, kGroup.width, columns, rows);
    EXPECT_EQ(columns, c.columns) << c.what;
    EXPECT_EQ(rows, c.rows) << c.what;
    grid->Apply();
    Rect first = group->GetChild(0)->GetComponent<RectTransform>()->GetCanvasRect();
    // Needs at least one child, or the index would go below zero.
    Rect last = group->GetChild(c.children - 1)->GetComponent<RectTransform>()->GetCanvasRect();
    EXPECT_NEAR(last.x, c.last.x, 0.01f) << c.what;
    EXPECT_NEAR(last.y, c.last.y, 0.01f) << c.what;
    EXPECT_FLOAT_EQ(last.width, 60) << c.what;
    // The second child lies beside the first only when there are two children and more than one
    // column.
    if (c.children > 1 && c.columns > 1) {
        Rect second = group->GetChild(1)->GetComponent<RectTransform>()->GetCanvasRect();
        EXPECT_FLOAT_EQ(second.x - first.x, 70) << c.what;  // the next column along
    }
}

// The last of seven children has index 6. In five columns that is row 1, column 1: x = 100 + 70 =
// 170 and y = 300 - 50 - 55 = 195. Two fixed rows need 4 columns, 7 / 2 rounded up, so it is row
// 1, column 2, at x 240. The centred block is 130x105 with its corner at 235, 147.5, so the last
// cell starts at 305. A lone child counts as one column although five would fit, so alignment can
// take it to the right edge: 500 - 60 = 440.
INSTANTIATE_TEST_SUITE_P(Cases, GridLayout,
                         ::testing::Values(
                             // 400 px fit five 60 px cells with 10 px gaps (5 * 70 - 10 = 340).
                             GridCase{"as many columns as fit",
                                      GridLayoutGroup::Constraint::Flexible,
                                      0,
                                      7,
                                      TextAnchor::UpperLeft,
                                      5,
                                      2,
                                      {170, 195, 60, 50}},
                             GridCase{"three columns",
                                      GridLayoutGroup::Constraint::FixedColumnCount,
                                      3,
                                      7,
                                      TextAnchor::UpperLeft,
                                      3,
                                      3,
                                      {100, 140, 60, 50}},
                             GridCase{"two rows",
                                      GridLayoutGroup::Constraint::FixedRowCount,
                                      2,
                                      7,
                                      TextAnchor::UpperLeft,
                                      4,
                                      2,
                                      {240, 195, 60, 50}},
                             GridCase{"centred block",
                                      GridLayoutGroup::Constraint::FixedColumnCount,
                                      2,
                                      4,
                                      TextAnchor::MiddleCenter,
                                      2,
                                      2,
                                      {305, 147.5f, 60, 50}},
                             GridCase{"one child",
                                      GridLayoutGroup::Constraint::Flexible,
                                      0,
                                      1,
                                      TextAnchor::LowerRight,
                                      1,
                                      1,
                                      {440, 100, 60, 50}}),
                         [](const ::testing::TestParamInfo<GridCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST(LayoutGroup, InactiveChildrenAreLeftOut) {
    Driver driver;
    Ref<GameObject> group = MakeGroup(driver, 3);
    Ref<HorizontalLayoutGroup> row = group->AddComponent<HorizontalLayoutGroup>();
    group->GetChild(0)->SetActive(false);
    row->Apply();
    Rect second = group->GetChild(1)->GetComponent<RectTransform>()->GetCanvasRect();
    Rect third = group->GetChild(2)->GetComponent<RectTransform>()->GetCanvasRect();
    // The remaining two close up: the second child takes the row's start at 100 and the third
    // follows 50 later, since the default spacing is zero.
    EXPECT_FLOAT_EQ(second.x, 100);
    EXPECT_FLOAT_EQ(third.x, 150);
}

TEST(LayoutGroup, DrawingLaysOutFirst) {
    Driver driver;
    Ref<GameObject> group = MakeGroup(driver, 2);
    group->AddComponent<VerticalLayoutGroup>();
    // Only the children get pictures, so the frame's two sprites are theirs, in child order.
    group->GetChild(0)->AddComponent<Image>();
    group->GetChild(1)->AddComponent<Image>();
    driver.Step();
    const DrawList& frame = driver.GetEngine().GetGraphics().GetLastFrame();
    ASSERT_EQ(frame.CountSprites(), 2u);
    // The second child sits under the first without anyone calling Apply.
    const auto& a = std::get<SpriteDraw>(frame.commands[0].what);
    const auto& b = std::get<SpriteDraw>(frame.commands[1].what);
    // A sprite's rectangle reaches canvas coordinates through its transform. The group's top is at
    // 300, so the 40-high children start at 260 and 220.
    EXPECT_FLOAT_EQ(a.transform.Apply({a.rect.x, a.rect.y}).y, 260);
    EXPECT_FLOAT_EQ(b.transform.Apply({b.rect.x, b.rect.y}).y, 220);
}

}  // namespace
