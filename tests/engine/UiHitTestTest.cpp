// One hit test for UI and scene: the topmost raycast target under the pointer
// gets the tap, UI above the board, canvases by sort order, siblings by
// order; groups that do not block raycasts and masks let taps through.
// Drawing follows the same order.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"

using namespace engine;
using namespace uitest;

namespace {

struct HitCase {
    const char* what;
    Vec2 point;
    bool dialogBlocks = true;  // the dialog's transparency group blocks raycasts
    bool tooltip = false;      // a nested canvas sorted above the dialogs
    const char* expected;
};

// The board fills the screen; a top bar on the game canvas; on the dialog
// canvas (order 10) a dialog with a masked list and a close button.
struct Screen {
    explicit Screen(Driver& driver, const HitCase& c) {
        Scene& scene = driver.GetScene();
        Ref<GameObject> board = scene.Create("Board");
        Ref<SpriteRenderer> picture = board->AddComponent<SpriteRenderer>();
        picture->SetSprite("UI", "Mask_White");  // only pictures take taps in the scene
        picture->SetSize({7.2f, 12.8f});

        Ref<GameObject> game = MakeCanvas(scene, "Game", 0);
        Ref<GameObject> hud = Panel(scene, game, "Hud", 0, 500, 720, 100);
        if (c.tooltip) {
            // Lives under the bar but pops up over the middle of the screen.
            Ref<GameObject> tip = Panel(scene, hud, "Tooltip", 0, -500, 100, 100);
            Ref<Canvas> own = tip->AddComponent<Canvas>();
            own->SetOverrideSorting(true);
            own->SetSortOrder(20);
        }

        Ref<GameObject> dialogs = MakeCanvas(scene, "Dialogs", 10);
        Ref<GameObject> backdrop = Box(scene, dialogs, "Backdrop", 0, 0, 720, 1280);
        backdrop->AddComponent<CanvasGroup>()->SetBlocksRaycasts(c.dialogBlocks);
        Ref<GameObject> dialog = Panel(scene, backdrop, "Dialog", 0, 0, 400, 400);
        Ref<GameObject> viewport = Box(scene, dialog, "Viewport", 0, 0, 300, 100);
        viewport->AddComponent<Mask>();
        Panel(scene, viewport, "Item", 0, 0, 300, 300);  // taller than its viewport
        Panel(scene, dialog, "Close", 200, 200, 60, 60);
        Ref<GameObject> label = Panel(scene, dialog, "Label", 0, -150, 200, 40);
        label->GetComponent<Image>()->SetRaycastTarget(false);
    }
};

class UiHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(UiHit, TopmostTargetTakesThePoint) {
    const HitCase& c = GetParam();
    Driver driver;
    Screen screen(driver, c);
    Ref<GameObject> hit = driver.GetEngine().GetGraphics().HitTest(c.point);
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->GetName(), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiHit,
    ::testing::Values(
        HitCase{"the dialog covers the board", {360, 560}, true, false, "Dialog"},
        HitCase{"inside the mask the list item is on top", {360, 640}, true, false, "Item"},
        HitCase{"the item outside its mask is not hit", {360, 760}, true, false, "Dialog"},
        HitCase{"a later sibling lies over the dialog", {555, 835}, true, false, "Close"},
        HitCase{
            "a label that is no target lets the dialog have it", {360, 490}, true, false, "Dialog"},
        HitCase{"outside the dialog the board is hit", {20, 20}, true, false, "Board"},
        HitCase{"the game canvas's bar", {360, 1150}, true, false, "Hud"},
        HitCase{"a group that does not block lets the board have it",
                {360, 560},
                false,
                false,
                "Board"},
        HitCase{"not blocking: the masked item too", {360, 640}, false, false, "Board"},
        HitCase{"a nested canvas sorted higher rises above the dialogs",
                {360, 640},
                true,
                true,
                "Tooltip"}),
    [](const ::testing::TestParamInfo<HitCase>& info) {
        return "Case" + std::to_string(info.index);
    });

TEST(UiHit, ClickReachesTheDialogNotTheBoard) {
    // Through the real input path: press and release over the dialog's button.
    Driver driver;
    HitCase c{"", {}, true, false, ""};
    Screen screen(driver, c);
    Ref<Button> close = driver.Find("Dialogs/Backdrop/Dialog/Close")->AddComponent<Button>();
    int clicks = 0;
    close->onClick.AddListener([&] { ++clicks; });
    driver.Click({555, 835});
    EXPECT_EQ(clicks, 1);
    // A disabled button swallows the tap and runs nothing.
    close->SetInteractable(false);
    driver.Click({555, 835});
    EXPECT_EQ(clicks, 1);
}

TEST(UiHit, InactiveAndDisabledPartsAreNotHit) {
    Driver driver;
    HitCase c{"", {}, true, false, ""};
    Screen screen(driver, c);
    Graphics& graphics = driver.GetEngine().GetGraphics();
    driver.Find("Dialogs/Backdrop/Dialog/Close")->SetActive(false);
    EXPECT_EQ(graphics.HitTest({555, 835})->GetName(), "Dialog");
    driver.Find("Dialogs")->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(graphics.HitTest({360, 560})->GetName(), "Board");
}

TEST(UiHit, SwitchedOffNestedCanvasHidesItsSubtree) {
    Driver driver;
    HitCase c{"", {}, true, true, ""};
    Screen screen(driver, c);
    Graphics& graphics = driver.GetEngine().GetGraphics();
    ASSERT_EQ(graphics.HitTest(Centre())->GetName(), "Tooltip");
    driver.Find("Game/Hud/Tooltip")->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(graphics.HitTest(Centre())->GetName(), "Item");
}

// Colours tell the drawn panels apart in the recorded frame.
Color Tag(int i) {
    return Color::FromBytes(static_cast<uint8_t>(10 * i), 0, 0);
}

TEST(UiDraw, OrderFollowsCanvasOrderThenTheTree) {
    Driver driver;
    Scene& scene = driver.GetScene();
    Ref<GameObject> top = MakeCanvas(scene, "Top", 5);
    Panel(scene, top, "T1", 0, 0, 10, 10)->GetComponent<Image>()->SetColor(Tag(5));
    Ref<GameObject> bottom = MakeCanvas(scene, "Bottom", 0);
    Ref<GameObject> parent = Panel(scene, bottom, "B1", 0, 0, 10, 10);
    parent->GetComponent<Image>()->SetColor(Tag(1));
    Panel(scene, parent, "B2", 0, 0, 10, 10)->GetComponent<Image>()->SetColor(Tag(2));
    Ref<GameObject> raised = Panel(scene, parent, "B3", 0, 0, 10, 10);
    raised->GetComponent<Image>()->SetColor(Tag(9));
    Ref<Canvas> own = raised->AddComponent<Canvas>();
    own->SetOverrideSorting(true);
    own->SetSortOrder(9);
    Panel(scene, bottom, "B4", 0, 0, 10, 10)->GetComponent<Image>()->SetColor(Tag(3));

    driver.Step();
    std::vector<Color> drawn;
    for (const DrawCommand& cmd : driver.GetEngine().GetGraphics().GetLastFrame().commands) {
        if (const auto* s = std::get_if<SpriteDraw>(&cmd.what)) drawn.push_back(s->color);
    }
    std::vector<Color> expected = {Tag(1), Tag(2), Tag(3), Tag(5), Tag(9)};
    EXPECT_EQ(drawn, expected);
}

TEST(UiDraw, MasksClipAndGroupsFade) {
    Driver driver;
    Scene& scene = driver.GetScene();
    Ref<GameObject> root = MakeCanvas(scene, "Canvas");
    Ref<GameObject> outer = Box(scene, root, "Outer", 0, 0, 720, 1280);
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Ref<GameObject> viewport = Panel(scene, outer, "Viewport", 0, 0, 200, 100);
    viewport->AddComponent<Mask>()->SetShowMaskGraphic(false);
    Ref<GameObject> inner = Box(scene, viewport, "Inner", 0, 0, 400, 400);
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    inner->AddComponent<Image>();

    driver.Step();
    const DrawList& frame = driver.GetEngine().GetGraphics().GetLastFrame();
    ASSERT_EQ(frame.CountSprites(), 1u);  // the mask's own picture is hidden
    const DrawCommand& cmd = frame.commands.front();
    EXPECT_FLOAT_EQ(std::get<SpriteDraw>(cmd.what).color.a, 0.25f);
    ASSERT_TRUE(cmd.clip.has_value());
    EXPECT_EQ(*cmd.clip, (Rect{260, 590, 200, 100}));
}

TEST(UiDraw, DisabledButtonTakesTheGreyLook) {
    Driver driver;
    Scene& scene = driver.GetScene();
    Ref<GameObject> root = MakeCanvas(scene, "Canvas");
    Ref<GameObject> o = Panel(scene, root, "Buy", 0, 0, 200, 80);
    Panel(scene, o, "Icon", 0, 0, 40, 40);
    Ref<Button> button = o->AddComponent<Button>();
    button->SetInteractable(false);
    driver.Step();
    for (const DrawCommand& cmd : driver.GetEngine().GetGraphics().GetLastFrame().commands) {
        // The icon greys with its button, not only the button's own picture.
        EXPECT_EQ(std::get<SpriteDraw>(cmd.what).color, Selectable::kGreyLook);
    }
    button->SetInteractable(true);
    driver.Step();
    for (const DrawCommand& cmd : driver.GetEngine().GetGraphics().GetLastFrame().commands) {
        EXPECT_EQ(std::get<SpriteDraw>(cmd.what).color, Color::White());
    }
}

}  // namespace
