// The recycling scroll list: cells only for the rows in view (plus a row
// either side), reused as it scrolls, each showing one item; ScrollTo; drags
// with inertia and clamping; the wheel.

#include <gtest/gtest.h>

#include <map>
#include <unordered_set>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace uitest;

namespace {

constexpr float kViewW = 400, kViewH = 300;
constexpr float kCellH = 50, kGap = 10;  // rows 60 px apart

// A 400x300 list in the middle of the screen; cells are buttons with a label
// the binder writes the item number into.
struct ListFixture {
    explicit ListFixture(int columns = 1, int items = 100) {
        Scene& scene = driver.GetScene();
        Ref<GameObject> root = MakeCanvas(scene, "Canvas");
        Ref<GameObject> view = Panel(scene, root, "List", 0, 0, kViewW, kViewH);
        view->AddComponent<Mask>();
        list = view->AddComponent<ScrollList>();
        list->columns = columns;
        list->cellSize = {kViewW / columns, kCellH};
        list->spacing = {0, kGap};

        TemplateNode cell("Cell");
        cell.AddComponent("RectTransform").AddComponent("Image").AddComponent("Button");
        cell.AddChild(TemplateNode("Label")).AddComponent("RectTransform").AddComponent("Text");
        list->SetCellTemplate(std::make_shared<const TemplateNode>(std::move(cell)));
        list->SetBinder([this](Ref<GameObject> cell, int index) {
            ++binds;
            cell->FindChild("Label")->GetComponent<Text>()->SetText(std::to_string(index));
        });
        list->SetItemCount(items);
    }

    // Top edge of the viewport on the canvas.
    static float ViewTop() { return 640 + kViewH / 2; }

    // Every item whose row shows has exactly one cell, no cell stands for two
    // items, each cell says the item it is bound to and sits where that item
    // belongs at the current offset.
    void ExpectConsistent() const {
        std::unordered_set<ObjectId> cells;
        float offset = list->GetScrollOffset();
        for (int index : list->GetBoundItems()) {
            Ref<GameObject> cell = list->GetCell(index);
            ASSERT_TRUE(cell) << index;
            EXPECT_TRUE(cells.insert(cell.GetId()).second) << "a cell shows two items, " << index;
            EXPECT_TRUE(cell->IsActiveInHierarchy()) << index;
            EXPECT_EQ(cell->FindChild("Label")->GetComponent<Text>()->GetText(),
                      std::to_string(index));
            int row = index / list->columns;
            float top = ViewTop() + offset - row * (kCellH + kGap);
            Rect r = cell->GetComponent<RectTransform>()->GetCanvasRect();
            EXPECT_NEAR(r.YMax(), top, 0.01f) << index;
        }
        // Items whose rows meet the viewport all have cells.
        for (int index = 0; index < list->GetItemCount(); ++index) {
            int row = index / list->columns;
            float top = row * (kCellH + kGap) - offset;  // below the view's top edge
            bool meets = top < kViewH && top + kCellH > 0;
            if (meets) {
                EXPECT_TRUE(list->GetCell(index)) << "item " << index << " has no cell";
            }
        }
    }

    Driver driver;
    Ref<ScrollList> list;
    int binds = 0;
};

struct ScrollToCase {
    const char* what;
    int columns, items, start, target;
    bool moves;
};

class ScrollTo : public ::testing::TestWithParam<ScrollToCase> {};

TEST_P(ScrollTo, ShowsTheItemWhole) {
    const ScrollToCase& c = GetParam();
    ListFixture f(c.columns, c.items);
    f.list->ScrollTo(c.start);
    float before = f.list->GetScrollOffset();
    f.list->ScrollTo(c.target);
    EXPECT_TRUE(f.list->IsItemVisible(c.target)) << c.what;
    EXPECT_EQ(f.list->GetScrollOffset() != before, c.moves) << c.what;
    Ref<GameObject> cell = f.list->GetCell(c.target);
    ASSERT_TRUE(cell) << c.what;
    Rect r = cell->GetComponent<RectTransform>()->GetCanvasRect();
    EXPECT_GE(r.y, 640 - kViewH / 2 - 0.01f) << c.what;
    EXPECT_LE(r.YMax(), 640 + kViewH / 2 + 0.01f) << c.what;
    f.ExpectConsistent();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollTo,
    ::testing::Values(ScrollToCase{"far down a long list", 1, 10000, 0, 5000, true},
                      ScrollToCase{"the last item", 1, 10000, 0, 9999, true},
                      ScrollToCase{"back to the first", 1, 10000, 9999, 0, true},
                      ScrollToCase{"already in view: stays", 1, 100, 0, 2, false},
                      ScrollToCase{"a grid, by row", 4, 2000, 0, 1234, true},
                      ScrollToCase{"a grid's last, short row", 4, 2001, 0, 2000, true}),
    [](const ::testing::TestParamInfo<ScrollToCase>& info) {
        return "Case" + std::to_string(info.index);
    });

TEST(ScrollList, ScrollToOutsideTheItemsChangesNothing) {
    ListFixture f(1, 50);
    f.list->ScrollTo(20);
    float offset = f.list->GetScrollOffset();
    for (int bad : {-1, 50, 1000}) {
        f.list->ScrollTo(bad);
        EXPECT_EQ(f.list->GetScrollOffset(), offset) << bad;
    }
}

TEST(ScrollList, CellsStayFewWhileScrollingTenThousandItems) {
    for (int columns : {1, 3}) {
        ListFixture f(columns, 10000);
        // Rows in view, one row of margin each side, and one partly shown.
        size_t bound = static_cast<size_t>((kViewH / (kCellH + kGap) + 3 + 1) * columns);
        float max = f.list->GetMaxOffset();
        ASSERT_GT(max, 0);
        // Small steps down, big jumps back up: cells move between rows and get reused.
        for (float offset = 0; offset <= max; offset += 37.0f) {
            f.list->SetScrollOffset(offset);
            ASSERT_LE(f.list->GetCellCount(), bound) << offset;
        }
        f.ExpectConsistent();
        for (float offset : {0.0f, max * 0.5f, 123.0f, max, max * 0.25f}) {
            f.list->SetScrollOffset(offset);
            ASSERT_LE(f.list->GetCellCount(), bound) << offset;
            f.ExpectConsistent();
        }
        // A cell that keeps its item is not bound again.
        int binds = f.binds;
        f.list->SetScrollOffset(f.list->GetScrollOffset());
        EXPECT_EQ(f.binds, binds);
    }
}

TEST(ScrollList, OffsetIsClampedToTheItems) {
    ListFixture f(1, 20);  // 20 rows: 1190 px of content in a 300 px view
    f.list->SetScrollOffset(-50);
    EXPECT_EQ(f.list->GetScrollOffset(), 0);
    f.list->SetScrollOffset(1e6f);
    EXPECT_FLOAT_EQ(f.list->GetScrollOffset(), 20 * 60 - 10 - kViewH);
    // Fewer items than fit: nothing to scroll.
    f.list->SetItemCount(3);
    EXPECT_EQ(f.list->GetScrollOffset(), 0);
    EXPECT_EQ(f.list->GetBoundItems(), (std::vector<int>{0, 1, 2}));
    f.list->SetItemCount(0);
    EXPECT_TRUE(f.list->GetBoundItems().empty());
}

// Pushes a press, a drag of `dy` canvas pixels in `steps` frames, and a release.
void Drag(ListFixture& f, Vec2 from, float dy, int steps, bool release = true) {
    Driver& backend = f.driver;
    backend.Push(InputEvent::Pointer(InputEventType::PointerMove, from));
    backend.Push(InputEvent::Pointer(InputEventType::PointerDown, from));
    f.driver.Step();
    for (int i = 1; i <= steps; ++i) {
        backend.Push(
            InputEvent::Pointer(InputEventType::PointerMove, {from.x, from.y + dy * i / steps}));
        f.driver.Step();
    }
    if (release) {
        backend.Push(InputEvent::Pointer(InputEventType::PointerUp, {from.x, from.y + dy}));
        f.driver.Step();
    }
}

TEST(ScrollList, DragScrollsAndGlidesToAStop) {
    ListFixture f(1, 1000);
    int clicks = 0;
    for (int index : f.list->GetBoundItems()) {
        f.list->GetCell(index)->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    }
    Drag(f, Centre(), 240, 6, false);  // finger moves up: later items come in
    EXPECT_NEAR(f.list->GetScrollOffset(), 240, 0.01f) << "the content follows the finger";
    f.driver.Push(InputEvent::Pointer(InputEventType::PointerUp, {360, 640 + 240}));
    f.driver.Step();
    float released = f.list->GetScrollOffset();
    EXPECT_GT(f.list->GetVelocity(), 0);
    EXPECT_EQ(clicks, 0) << "a drag must not tap the cell it started on";

    // It keeps going, slower and slower, then stops.
    float last = released;
    float lastStep = 1e9f;
    int frames = 0;
    while (f.list->GetVelocity() != 0 && frames < 1200) {
        f.driver.Step();
        float step = f.list->GetScrollOffset() - last;
        EXPECT_GE(step, 0);
        EXPECT_LE(step, lastStep + 0.01f);
        last = f.list->GetScrollOffset();
        lastStep = step;
        ++frames;
    }
    EXPECT_LT(frames, 1200) << "the glide never stopped";
    EXPECT_GT(f.list->GetScrollOffset(), released + 50);
    f.ExpectConsistent();
}

TEST(ScrollList, DragStopsAtTheEnds) {
    ListFixture f(1, 20);
    Drag(f, Centre(), -300, 5);  // pulling down at the top
    EXPECT_EQ(f.list->GetScrollOffset(), 0);
    f.driver.Step(60);
    EXPECT_EQ(f.list->GetScrollOffset(), 0);

    Drag(f, {360, 520}, 2000, 10);  // a long fling up
    f.driver.Step(300);
    EXPECT_FLOAT_EQ(f.list->GetScrollOffset(), f.list->GetMaxOffset());
    EXPECT_EQ(f.list->GetVelocity(), 0);
    f.ExpectConsistent();
}

TEST(ScrollList, TapOnACellStillClicksIt) {
    ListFixture f(1, 100);
    f.list->SetScrollOffset(600);  // item 10 at the top
    int tapped = -1;
    for (int index : f.list->GetBoundItems()) {
        f.list->GetCell(index)->GetComponent<Button>()->onClick.AddListener(
            [&, index] { tapped = index; });
    }
    f.driver.Click({360, ListFixture::ViewTop() - 25});
    EXPECT_EQ(tapped, 10);
}

TEST(ScrollList, WheelScrollsARowAtATime) {
    ListFixture f(1, 100);
    Driver& backend = f.driver;
    backend.Push(InputEvent::Wheel(Centre(), {0, -60}));  // wheel towards the user
    f.driver.Step();
    EXPECT_FLOAT_EQ(f.list->GetScrollOffset(), 60);
    backend.Push(InputEvent::Wheel(Centre(), {0, 600}));
    f.driver.Step();
    EXPECT_EQ(f.list->GetScrollOffset(), 0);
    // Outside the list the wheel does nothing to it.
    backend.Push(InputEvent::Wheel({10, 10}, {0, -60}));
    f.driver.Step();
    EXPECT_EQ(f.list->GetScrollOffset(), 0);
}

}  // namespace
