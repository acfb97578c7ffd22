// Toggles and their groups, sliders, buttons: what taps and drags do to them.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;
using namespace uitest;

namespace {

// Three tabs side by side, 100 px wide, centred at x = 260, 360, 460.
struct Tabs {
    // Builds the row so that each toggle's state is in place before it joins the group and before
    // anything listens. The log therefore holds only what a test does afterwards.
    explicit Tabs(bool allowSwitchOff, int startOn = 0) {
        Scene& scene = driver.GetScene();
        Ref<GameObject> root = MakeCanvas(scene, "Canvas");
        Ref<GameObject> row = Box(scene, root, "Tabs", 0, 0, 300, 60);
        group = row->AddComponent<ToggleGroup>();
        group->SetAllowSwitchOff(allowSwitchOff);
        for (int i = 0; i < 3; ++i) {
            // Offsets are from the row's centre, which is the canvas centre at x = 360: -100, 0
            // and 100 give 260, 360 and 460, the points Tap aims at.
            Ref<GameObject> tab =
                Panel(scene, row, "Tab" + std::to_string(i), -100 + 100 * i, 0, 100, 60);
            Ref<Image> lit = Panel(scene, tab, "Lit", 0, 0, 100, 60)->GetComponent<Image>();
            // The lit face covers the whole tab, so it must not take taps itself, or it would
            // stand between the pointer and the tab's image.
            lit->SetRaycastTarget(false);
            Ref<Toggle> t = tab->AddComponent<Toggle>();
            t->SetGraphic(lit);
            // The false asks for no notification. A startOn of -1 matches no index, so all three
            // start off, and joining the group does not turn one on.
            t->SetIsOn(i == startOn, false);
            t->SetGroup(group);
            // Appends "2+ " when tab 2 goes on and "2- " when it goes off, so the log keeps the
            // order of changes as well as their number. It captures this, so a Tabs must stay
            // where it was built.
            t->onValueChanged.AddListener(
                [this, i](bool on) { log += std::to_string(i) + (on ? "+" : "-") + " "; });
            toggles.push_back(t);
        }
    }
    void Tap(int i) { driver.Click({260.0f + 100 * i, 640}); }
    // One digit per toggle from left to right: "001" means only the third is on.
    std::string States() const {
        std::string s;
        for (const Ref<Toggle>& t : toggles) s += t->IsOn() ? '1' : '0';
        return s;
    }

    // Declared first and so destroyed last, after the refs to objects in its scene.
    Driver driver;
    Ref<ToggleGroup> group;
    std::vector<Ref<Toggle>> toggles;
    std::string log;
};

struct GroupCase {
    const char* what;
    bool allowSwitchOff;
    int startOn;  // -1: none
    std::vector<int> taps;
    const char* states;
    // The expected log, with the toggle going off written before the one coming on.
    const char* log;
};

class ToggleGroupTaps : public ::testing::TestWithParam<GroupCase> {};

// Checks the log besides the final states, because a needless off and on again would leave the
// same states behind.
TEST_P(ToggleGroupTaps, OneOnAtATime) {
    const GroupCase& c = GetParam();
    Tabs tabs(c.allowSwitchOff, c.startOn);
    for (int i : c.taps) tabs.Tap(i);
    EXPECT_EQ(tabs.States(), c.states) << c.what;
    EXPECT_EQ(tabs.log, c.log) << c.what;
    // The lit face shows exactly on the toggle that is on.
    for (const Ref<Toggle>& t : tabs.toggles) {
        Ref<Image> lit = t->GetGameObject().FindChild("Lit")->GetComponent<Image>();
        EXPECT_EQ(lit->IsEnabled(), t->IsOn()) << c.what;
    }
}

// In "off, then on again" the first tap leaves nothing on, so the second logs only "2+ " with no
// partner going off. Tapping the lit tab where switching off is refused must log nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToggleGroupTaps,
    ::testing::Values(GroupCase{"another tab takes over", false, 0, {2}, "001", "0- 2+ "},
                      GroupCase{"tapping the lit one keeps it", false, 0, {0, 0}, "100", ""},
                      GroupCase{
                          "several changes", false, 0, {1, 2, 0}, "100", "0- 1+ 1- 2+ 2- 0+ "},
                      GroupCase{"switching off allowed", true, 1, {1}, "000", "1- "},
                      GroupCase{"off, then on again", true, 1, {1, 2}, "001", "1- 2+ "},
                      GroupCase{"none on at first", false, -1, {1}, "010", "1+ "}),
    [](const ::testing::TestParamInfo<GroupCase>& info) {
        return "Case" + std::to_string(info.index);
    });

TEST(ToggleGroup, SettingOneOnInCodeTurnsTheOthersOff) {
    Tabs tabs(false);
    tabs.toggles[2]->SetIsOn(true);
    EXPECT_EQ(tabs.States(), "001");
    // The last one on cannot be switched off in code either.
    tabs.toggles[2]->SetIsOn(false);
    // Refused because the group was built without switch-off and no other member is on.
    EXPECT_EQ(tabs.States(), "001");
    // Turning all off through the group gets past that rule, which leaves the state
    // EnsureValidState has to repair: it turns the first toggle on.
    tabs.group->SetAllTogglesOff(false);
    EXPECT_EQ(tabs.States(), "000");
    tabs.group->EnsureValidState();
    EXPECT_EQ(tabs.States(), "100");
    // A member that leaves the group no longer switches the others.
    tabs.toggles[1]->SetGroup({});
    // Toggle 0 stays on beside it, since neither toggle answers to the other any more.
    tabs.toggles[1]->SetIsOn(true);
    EXPECT_EQ(tabs.States(), "110");
}

// A 400 px track centred on the screen, 0 to 90.
struct SliderFixture {
    // The fill is stretched inside an area stretched over the track, so its width reads directly
    // as the value's share of 400 px. The listener is added after the range is set, so setup
    // leaves no entry in values.
    SliderFixture() {
        Scene& scene = driver.GetScene();
        Ref<GameObject> root = MakeCanvas(scene, "Canvas");
        Ref<GameObject> track = Panel(scene, root, "Slider", 0, 0, 400, 40);
        Ref<GameObject> area = scene.Create("FillArea", track);
        area->AddComponent<RectTransform>()->Stretch();
        fill = Panel(scene, area, "Fill", 0, 0, 0, 0)->GetComponent<RectTransform>();
        fill->Stretch();
        slider = track->AddComponent<Slider>();
        slider->SetFillRect(fill);
        slider->SetRange(0, 90);
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
    Driver driver;
    Ref<Slider> slider;
    Ref<RectTransform> fill;
    std::vector<float> values;
};

TEST(Slider, PressAndDragSetTheValue) {
    SliderFixture f;
    f.driver.Click({260, 640});  // a quarter along
    EXPECT_FLOAT_EQ(f.slider->GetValue(), 22.5f);
    EXPECT_FLOAT_EQ(f.fill->GetCanvasRect().width, 100);

    f.slider->SetWholeNumbers(true);
    // A half rounds up here, 22.5 to 23, and the change is reported to listeners like any other.
    EXPECT_FLOAT_EQ(f.slider->GetValue(), 23);  // rounded at once
    // All four events arrive in one frame and each must count, not just the last. 360 is halfway,
    // 45; 500 is 340 px along, 76.5, rounded to 77; 900 is past the end and clamps to 90. The
    // release adds no entry because the value no longer changes.
    f.driver.Push(InputEvent::Pointer(InputEventType::PointerDown, {360, 640}));
    f.driver.Push(InputEvent::Pointer(InputEventType::PointerMove, {500, 640}));
    f.driver.Push(InputEvent::Pointer(InputEventType::PointerMove, {900, 700}));  // off the end
    f.driver.Push(InputEvent::Pointer(InputEventType::PointerUp, {900, 700}));
    f.driver.Step();
    EXPECT_FLOAT_EQ(f.slider->GetValue(), 90);
    EXPECT_EQ(f.values, (std::vector<float>{22.5f, 23, 45, 77, 90}));

    f.slider->SetInteractable(false);
    f.driver.Click({260, 640});
    EXPECT_FLOAT_EQ(f.slider->GetValue(), 90);
}

// The cases share one slider, so each sets the whole-number mode and range before the value, which
// is limited by whatever range is in force. With 5 to 5 the range has no width, and the normalized
// value is 0 rather than a division by zero. For -1 to 1, 0.25 lies 1.25 along a width of 2, or
// 0.625.
TEST(Slider, ValuesStayInRange) {
    struct Case {
        float min, max, set;
        bool whole;
        float expected, normalized;
    };
    const Case cases[] = {{0, 90, 120, false, 90, 1},     {0, 90, -5, false, 0, 0},
                          {0, 90, 44.6f, true, 45, 0.5f}, {10, 20, 15, false, 15, 0.5f},
                          {5, 5, 9, false, 5, 0},         {-1, 1, 0.25f, false, 0.25f, 0.625f}};
    SliderFixture f;
    for (const Case& c : cases) {
        f.slider->SetWholeNumbers(c.whole);
        f.slider->SetRange(c.min, c.max);
        f.slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(f.slider->GetValue(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(f.slider->GetNormalizedValue(), c.normalized) << c.set;
    }
}

// The group sits on the button's parent, so this also shows that refusing interaction reaches down
// to children.
TEST(Button, GroupsThatRefuseInteractionStopClicks) {
    Driver driver;
    Scene& scene = driver.GetScene();
    Ref<GameObject> root = MakeCanvas(scene, "Canvas");
    Ref<GameObject> panel = Box(scene, root, "Panel", 0, 0, 400, 400);
    Ref<CanvasGroup> group = panel->AddComponent<CanvasGroup>();
    Ref<Button> button = Panel(scene, panel, "Ok", 0, 0, 200, 80)->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    driver.Click(Centre());
    group->SetInteractable(false);
    driver.Click(Centre());
    EXPECT_EQ(clicks, 1);
    // Pressing on the button and releasing off it is no click.
    group->SetInteractable(true);
    driver.Push(InputEvent::Pointer(InputEventType::PointerDown, Centre()));
    driver.Push(InputEvent::Pointer(InputEventType::PointerUp, {20, 20}));
    driver.Step();
    EXPECT_EQ(clicks, 1);
    // A listener may remove itself while the click runs.
    int id = 0;
    // The closure holds id by reference, so it sees the number assigned after AddListener returns.
    // It removes itself during the first click, while the listeners are being called, and the
    // counting listener must still run on both clicks: 1 + 2 = 3.
    id = button->onClick.AddListener([&] { button->onClick.RemoveListener(id); });
    driver.Click(Centre());
    driver.Click(Centre());
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(button->onClick.GetListenerCount(), 1u);
}

// A screen that listens to a button and goes away without removing its listeners.
class Listener : public Component {
public:
    void OnClick() { ++*clicks; }
    // Points at a counter owned by the test, which can still be read after this component is
    // destroyed.
    int* clicks = nullptr;
};

// Two listeners are tied to an owner, one by method and one by closure, and a third has none.
// After the owner's object is destroyed, the second click must reach only the third, so the counts
// end at 1, 1 and 2.
TEST(Button, ListenersOfADestroyedOwnerAreSkippedAndDropped) {
    Driver driver;
    Scene& scene = driver.GetScene();
    Ref<GameObject> root = MakeCanvas(scene, "Canvas");
    Ref<Button> button = Panel(scene, root, "Ok", 0, 0, 200, 80)->AddComponent<Button>();
    Ref<GameObject> screen = scene.Create("Screen");
    Ref<Listener> listener = screen->AddComponent<Listener>();
    int byMethod = 0, byClosure = 0, unowned = 0;
    listener->clicks = &byMethod;
    button->onClick.AddListener(*listener, &Listener::OnClick);
    button->onClick.AddListener(*listener, [&] { ++byClosure; });
    button->onClick.AddListener([&] { ++unowned; });
    driver.Click(Centre());
    scene.Destroy(screen);
    driver.Click(Centre());
    EXPECT_EQ(byMethod, 1);
    EXPECT_EQ(byClosure, 1);
    EXPECT_EQ(unowned, 2);
    button->onClick.AddListener([] {});
    // The two left are the unowned counter and the empty listener just added.
    EXPECT_EQ(button->onClick.GetListenerCount(), 2u);  // the owner's two are gone
}

}  // namespace
