// Rect transforms: anchors, pivots and offsets in parents of several sizes,
// nesting, and turning and scaling about the pivot.

#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

// Checks where rect transforms put boxes on the canvas, first from a table of anchors, pivots and
// sizes, then with nested, scaled and turned boxes. A rectangle follows from its parent's: the
// anchors mark a box inside the parent, sizeDelta is added to that box's size, and the anchored
// position offsets the pivot from the matching point of the anchor box. Rectangles are worked out
// when asked for, so no test here steps the driver. Coordinates start at the canvas's bottom-left
// with y upwards.
struct LayoutCase {
    const char* what;
    Vec2 parentSize;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    Rect expected;  // canvas rectangle, parent at the canvas's bottom-left
};

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, LandsWhereTheAnchorsSay) {
    const LayoutCase& c = GetParam();
    Driver driver;
    Scene& scene = driver.GetScene();
    Ref<GameObject> root = scene.Create("Canvas");
    // Gives the canvas the case's own size, so that the same box can be tried in windows of
    // different shapes.
    root->AddComponent<Canvas>()->SetSize(c.parentSize);
    Ref<GameObject> child = scene.Create("Child", root);
    Ref<RectTransform> rt = child->AddComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->pivot = c.pivot;
    rt->sizeDelta = c.sizeDelta;
    rt->SetAnchoredPosition(c.position);

    Rect r = rt->GetCanvasRect();
    // Compared with a tolerance because anchors at a third do not come out exactly in floats.
    EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 0.01f) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 0.01f) << c.what;
}

// Top-right: the anchor point is 480, 800, the offset moves the pivot to 470, 790, and 64 less on
// both axes gives 406, 726. Bottom bar: anchors 720 apart and a sizeDelta of -40 give a width of
// 680, and the pivot in the middle, at 360, puts the left edge at 20. In the 360 wide window the
// same settings give 320 and again 20, so the margins hold. Where the two anchors meet, as in the
// centred box, sizeDelta is simply the size.
INSTANTIATE_TEST_SUITE_P(Cases, RectLayout,
                         ::testing::Values(LayoutCase{"centred box",
                                                      {720, 1280},
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {100, 50},
                                                      {0, 0},
                                                      {310, 615, 100, 50}},
                                           LayoutCase{"centred box, wide window",
                                                      {1280, 720},
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {100, 50},
                                                      {0, 0},
                                                      {590, 335, 100, 50}},
                                           LayoutCase{"top-left corner, pivot top-left",
                                                      {720, 1280},
                                                      {0, 1},
                                                      {0, 1},
                                                      {0, 1},
                                                      {200, 80},
                                                      {20, -30},
                                                      {20, 1170, 200, 80}},
                                           LayoutCase{"top-right corner, pivot top-right",
                                                      {480, 800},
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {64, 64},
                                                      {-10, -10},
                                                      {406, 726, 64, 64}},
                                           LayoutCase{"bottom bar stretched across",
                                                      {720, 1280},
                                                      {0, 0},
                                                      {1, 0},
                                                      {.5f, 0},
                                                      {-40, 120},
                                                      {0, 16},
                                                      {20, 16, 680, 120}},
                                           LayoutCase{"bottom bar, narrow window",
                                                      {360, 1280},
                                                      {0, 0},
                                                      {1, 0},
                                                      {.5f, 0},
                                                      {-40, 120},
                                                      {0, 16},
                                                      {20, 16, 320, 120}},
                                           LayoutCase{"full stretch with margins",
                                                      {720, 1280},
                                                      {0, 0},
                                                      {1, 1},
                                                      {.5f, .5f},
                                                      {-20, -40},
                                                      {0, 0},
                                                      {10, 20, 700, 1240}},
                                           LayoutCase{
                                               "stretch, pivot off centre moves with the offset",
                                               {600, 600},
                                               {0, 0},
                                               {1, 1},
                                               {0, 0},
                                               {0, 0},
                                               {5, 7},
                                               {5, 7, 600, 600}},
                                           LayoutCase{"anchor box a middle third",
                                                      {900, 300},
                                                      {1.f / 3, 0},
                                                      {2.f / 3, 1},
                                                      {.5f, .5f},
                                                      {0, 0},
                                                      {0, 0},
                                                      {300, 0, 300, 300}}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             // Letters and digits only, as gtest requires; the index keeps the
                             // names unique.
                             return "Case" + std::to_string(info.index);
                         });

TEST(RectTransform, NestedBoxesCompose) {
    Driver driver;
    Scene& scene = driver.GetScene();
    Ref<GameObject> root = MakeCanvas(scene, "Canvas");
    // A 400x400 panel centred, a child pinned to its top-right corner.
    Ref<GameObject> panel = Box(scene, root, "Panel", 0, 0, 400, 400);
    Ref<GameObject> corner = scene.Create("Corner", panel);
    Ref<RectTransform> rt = corner->AddComponent<RectTransform>();
    // Anchors and pivot at the same corner tie the child's top-right corner to the panel's,
    // whatever the child's size.
    rt->SetAnchors({1, 1}, {1, 1});
    rt->pivot = {1, 1};
    rt->sizeDelta = {50, 40};
    Rect r = rt->GetCanvasRect();
    // The centred panel spans 160 to 560 across and 440 to 840 up.
    EXPECT_FLOAT_EQ(r.XMax(), 560);
    EXPECT_FLOAT_EQ(r.YMax(), 840);

    // Moving the panel carries the child.
    panel->GetComponent<RectTransform>()->SetAnchoredPosition({-100, 50});
    // r is a copy, so it has to be fetched again after the move; the edges shift by -100 and 50.
    r = rt->GetCanvasRect();
    EXPECT_FLOAT_EQ(r.XMax(), 460);
    EXPECT_FLOAT_EQ(r.YMax(), 890);
}

TEST(RectTransform, ScaleAndRotationTurnAboutThePivot) {
    Driver driver;
    Scene& scene = driver.GetScene();
    Ref<GameObject> root = MakeCanvas(scene, "Canvas");
    Ref<GameObject> box = Box(scene, root, "Box", 0, 0, 200, 100);
    Ref<RectTransform> rt = box->GetComponent<RectTransform>();
    // Changing the pivot moves the box, since the anchored position places the pivot: it now spans
    // x 360 to 560 and y 640 to 740 instead of being centred.
    rt->pivot = {0, 0};  // bottom-left corner at the canvas centre

    box->SetLocalScale({2, 2, 1});
    Rect scaled = rt->GetCanvasRect();
    EXPECT_FLOAT_EQ(scaled.x, 360);  // the pivot stays put
    EXPECT_FLOAT_EQ(scaled.y, 640);
    EXPECT_FLOAT_EQ(scaled.width, 400);
    EXPECT_FLOAT_EQ(scaled.height, 200);

    // The scale is reset first, or the turned box would measure 200x400.
    box->SetLocalScale({1, 1, 1});
    box->SetLocalEulerAngles({0, 0, 90});
    // For a turned box this is the upright rectangle around it. The 200 side now runs up from 640
    // to 840 and the 100 side runs left from 360 to 260.
    Rect turned = rt->GetCanvasRect();
    EXPECT_FLOAT_EQ(turned.x, 260);  // a quarter turn left about the corner
    EXPECT_FLOAT_EQ(turned.y, 640);
    EXPECT_FLOAT_EQ(turned.width, 100);
    EXPECT_FLOAT_EQ(turned.height, 200);
    // Hits follow the turned shape, not the unturned one.
    UiPlacement placed = RectTransform::Compute(*box);
    // The turned box covers x 260 to 360 and y 640 to 840, so the first point is inside. The
    // second lies where the box was before the turn, x 360 to 560 and y 640 to 740, and must no
    // longer count.
    EXPECT_TRUE(placed.Contains({300, 800}));
    EXPECT_FALSE(placed.Contains({500, 660}));
}

TEST(RectTransform, ObjectsWithoutOneFillTheirParent) {
    Driver driver;
    Scene& scene = driver.GetScene();
    Ref<GameObject> root = MakeCanvas(scene, "Canvas");
    Ref<GameObject> panel = Box(scene, root, "Panel", 0, 0, 300, 200);
    Ref<GameObject> bare = scene.Create("Group", panel);
    Ref<GameObject> leaf = Box(scene, bare, "Leaf", 0, 0, 10, 10);
    Rect r = leaf->GetComponent<RectTransform>()->GetCanvasRect();
    // The leaf is centred in the bare group, so it lands at the canvas centre only if the group
    // takes its area from the panel.
    EXPECT_FLOAT_EQ(r.CenterX(), 360);
    EXPECT_FLOAT_EQ(r.CenterY(), 640);
    // Compute takes the object, not its component, so it can answer for one that has none; 300 is
    // the panel's width.
    EXPECT_FLOAT_EQ(RectTransform::Compute(*bare).rect.width, 300);
}

}  // namespace
