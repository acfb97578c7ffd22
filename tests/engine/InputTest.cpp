// Pointer routing to the topmost target, bubbling, blocking, taps by path,
// the back key.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Counts the three callbacks separately, so a test can tell a press that merely arrived from one
// that ended as a click.
class ClickCounter : public Component,
                     public IPointerClickHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler {
public:
    int clicks = 0, downs = 0, ups = 0;
    void OnPointerClick(const PointerEvent&) override { ++clicks; }
    void OnPointerDown(const PointerEvent&) override { ++downs; }
    void OnPointerUp(const PointerEvent&) override { ++ups; }
};

class HoverCounter : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    int enters = 0, exits = 0;
    void OnPointerEnter(const PointerEvent&) override { ++enters; }
    void OnPointerExit(const PointerEvent&) override { ++exits; }
};

// The answer is read from a plain field at each query, so a test can close and reopen the gate
// without touching the component again.
class Gate : public Component, public IInteractable {
public:
    bool open = true;
    bool IsInteractable() const override { return open; }
};

class BackListener : public Component {
public:
    int backs = 0;
    // Polls once per Update, so backs counts the frames on which the key reads as released, not
    // the release events. A release that lingered for two frames would count twice.
    void Update() override {
        if (GetEngine().GetInput().GetKeyUp(Key::Back)) ++backs;
    }
};

// Layout on the canvas: x < 100 is the "button" (a label child on top of a
// clickable parent), 100 <= x < 200 a full blocker, beyond that a bottle.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& scene = driver.GetScene();
        ui = scene.Create("UI");
        button = scene.Create("btnBack", ui);
        label = scene.Create("Label", button);
        blocker = scene.Create("AlphaBGBlock", ui);
        bottle = scene.Create("Bottle_3");
        buttonClicks = button->AddComponent<ClickCounter>();
        bottleClicks = bottle->AddComponent<ClickCounter>();
        // Replaces real hit testing, so no object needs a size or position, and y is ignored. Over
        // the button it returns the label, which has no handler of its own, so clicks there have
        // to bubble up to the parent.
        driver.GetEngine().GetInput().SetHitTest([this](Vec2 p) -> Ref<GameObject> {
            if (p.x < 100) return label;
            if (p.x < 200) return blocker;
            return bottle;
        });
    }

    Driver driver;
    Ref<GameObject> ui, button, label, blocker, bottle;
    Ref<ClickCounter> buttonClicks, bottleClicks;
};

TEST_F(InputTest, ClickBubblesFromTheHitObjectToTheFirstHandler) {
    // x = 50 hits the label. The event climbs to btnBack, whose ClickCounter takes the down, the
    // up and the click.
    driver.Click({50, 10});
    EXPECT_EQ(buttonClicks->clicks, 1);
    EXPECT_EQ(buttonClicks->downs, 1);
    EXPECT_EQ(buttonClicks->ups, 1);
    EXPECT_EQ(bottleClicks->clicks, 0);
    driver.Click({300, 10});
    EXPECT_EQ(bottleClicks->clicks, 1);
}

TEST_F(InputTest, BlockerWithoutHandlersSwallowsThePress) {
    // x = 150 hits AlphaBGBlock. Neither it nor its parent UI has a handler, and the press must
    // not be offered to some other object instead.
    driver.Click({150, 10});
    EXPECT_EQ(buttonClicks->clicks + bottleClicks->clicks, 0);
}

TEST_F(InputTest, ReleaseOverAnotherObjectIsNoClickButStillAnUp) {
    driver.Push(InputEvent::Pointer(InputEventType::PointerDown, {50, 10}));
    // The up at x = 300 lies over the bottle, yet it goes to the button that took the down. A
    // click needs both ends on the same handler, so neither object gets one.
    driver.Push(InputEvent::Pointer(InputEventType::PointerUp, {300, 10}));
    driver.Step();
    EXPECT_EQ(buttonClicks->downs, 1);
    EXPECT_EQ(buttonClicks->ups, 1);
    EXPECT_EQ(buttonClicks->clicks, 0);
    EXPECT_EQ(bottleClicks->clicks, 0);
}

TEST_F(InputTest, NonInteractableAncestorRefusesPressesBelowIt) {
    Ref<Gate> gate = ui->AddComponent<Gate>();
    // The gate sits on UI, two levels above the label that is hit, so the refusal has to come from
    // checking the ancestors and not just the handler's own object.
    gate->open = false;
    driver.Click({50, 10});
    EXPECT_EQ(buttonClicks->downs, 0);
    LogCapture log;
    EXPECT_FALSE(driver.Tap("UI/btnBack"));
    EXPECT_EQ(log.Count("driver: tap UI/btnBack: not interactable"), 1);
    gate->open = true;
    EXPECT_TRUE(driver.Tap("UI/btnBack"));
    // Exactly one click also shows that the two refused attempts were dropped, not saved up until
    // the gate opened.
    EXPECT_EQ(buttonClicks->clicks, 1);
}

TEST_F(InputTest, HoverChangesSendExitThenEnter) {
    Ref<HoverCounter> onButton = button->AddComponent<HoverCounter>();
    Ref<HoverCounter> onBottle = bottle->AddComponent<HoverCounter>();
    driver.Push(InputEvent::Pointer(InputEventType::PointerMove, {50, 0}));
    driver.Push(
        InputEvent::Pointer(InputEventType::PointerMove, {60, 0}));  // same target: nothing new
    // Of the three moves in this one Step, 50 and 60 both hit the label and 300 hits the bottle.
    // The button is therefore entered once and left once, and the bottle is entered and not left.
    driver.Push(InputEvent::Pointer(InputEventType::PointerMove, {300, 0}));
    driver.Step();
    EXPECT_EQ(onButton->enters, 1);
    EXPECT_EQ(onButton->exits, 1);
    EXPECT_EQ(onBottle->enters, 1);
    EXPECT_EQ(onBottle->exits, 0);
}

TEST_F(InputTest, TapByPathOrBareNameRespectsActiveState) {
    struct Case {
        const char* path;
        bool expected;
        const char* logged;
    };
    // An inactive object must still be found by path and by bare name. Otherwise the log would say
    // "no such object" instead of "not active".
    button->SetActive(false);
    const Case cases[] = {
        {"Bottle_3", true, nullptr},
        {"UI/btnBack", false, "driver: tap UI/btnBack: not active"},
        {"btnBack", false, "driver: tap UI/btnBack: not active"},  // found by bare name
        {"UI/Missing", false, "driver: tap UI/Missing: no such object"},
        {"UI/AlphaBGBlock", false, "nothing there takes a tap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_EQ(driver.Tap(c.path), c.expected);
        // A null text marks the row whose tap succeeds, where no message is checked. The last row
        // gives only the end of its message, so the count has to match on part of a line.
        if (c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1);
        }
    }
    EXPECT_EQ(bottleClicks->clicks, 1);
    EXPECT_EQ(buttonClicks->clicks, 0);
}

TEST_F(InputTest, DisabledHandlerComponentIsSkipped) {
    bottleClicks->SetEnabled(false);
    LogCapture log;
    EXPECT_FALSE(driver.Tap("Bottle_3"));
    EXPECT_EQ(log.Count("driver: tap Bottle_3: nothing there takes a tap"), 1);
    // The same component is tried by position as well, since a tap by path and a pointer click
    // reach it by different routes.
    driver.Click({300, 10});
    EXPECT_EQ(bottleClicks->clicks, 0);
}

TEST_F(InputTest, BackKeyIsReleasedForExactlyOneFrame) {
    Ref<BackListener> listener = ui->AddComponent<BackListener>();
    driver.Step();
    driver.PressBack();
    // Three further frames give a release state that was not cleared the chance to be counted
    // again.
    driver.Step(3);
    EXPECT_EQ(listener->backs, 1);
}

TEST_F(InputTest, AGrabTakesKeysFromTheGameUntilItLetsGo) {
    Ref<BackListener> listener = ui->AddComponent<BackListener>();
    Input& input = driver.GetEngine().GetInput();
    std::vector<std::pair<Key, bool>> grabbed;
    // Enter goes down before the grab exists, so the game already holds it when the grab begins.
    driver.Push(InputEvent::KeyEvent(InputEventType::KeyDown, Key::Enter));
    driver.Step();
    input.SetKeyGrab([&](Key key, bool down) { grabbed.emplace_back(key, down); });
    driver.PressBack();
    driver.Push(InputEvent::KeyEvent(InputEventType::KeyUp, Key::Enter));
    driver.Step();
    // The listener sees no release of Back, because the grab received both the down and the up.
    EXPECT_EQ(listener->backs, 0);
    EXPECT_FALSE(input.GetKey(Key::Enter)) << "a key let go during the grab stays held";
    // The grab sees events in the order they were pushed. The earlier Enter down is absent because
    // it came before the grab was set.
    EXPECT_EQ(grabbed, (std::vector<std::pair<Key, bool>>{
                           {Key::Back, true}, {Key::Back, false}, {Key::Enter, false}}));
    input.ClearKeyGrab();
    // No Step follows, so PressBack itself has to run the frame on which the listener sees the
    // release.
    driver.PressBack();
    EXPECT_EQ(listener->backs, 1);
}

}  // namespace
