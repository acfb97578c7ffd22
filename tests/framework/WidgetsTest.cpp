// The widgets on the menu's roots: the back control, tips, the waiting
// indicator and dialog, the fade cover, press feedback, and the music around a
// video advert.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/driver/Driver.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/localization/LString.h"
#include "framework/localization/Localization.h"
#include "framework/resources/JsonTemplateLoader.h"
#include "framework/widgets/AudioManager.h"
#include "framework/widgets/Black.h"
#include "framework/widgets/ButtonFeedback.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/MenuBackBtn.h"
#include "framework/widgets/ModMenu.h"
#include "framework/widgets/UIFadeIn.h"
#include "framework/widgets/WaitTip.h"
#include "framework/widgets/WaitingDialog.h"
#include "framework/widgets/WidgetComponents.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::TemplateNode;
using engine::TemplateRef;
using namespace yondo::ui;

// Runs the menu's roots under a driver that advances frames and time on request, so the timing
// checks do not wait in real time. The language is fixed to English because tests compare shown
// text, and the menu is fetched only after CreateMenuRoots has made it.
struct WidgetsFixture : ::testing::Test {
    explicit WidgetsFixture(std::filesystem::path dataDir = {}) : driver(Options(dataDir)) {
        yondo::JsonTemplateLoader::Register();
        yondo::Localization::SetLanguage(yondo::LanguageEnum::en);
        yondo::LString::Load_ScriptText();
        CreateMenuRoots(driver.GetScene());
        menu = ModMenu::Ins();
    }
    // Static, so that the advert test, which does not use this fixture, can build drivers with the
    // same settings and a data directory of its own.
    static engine::DriverOptions Options(const std::filesystem::path& dataDir) {
        engine::DriverOptions o;
        o.dataDir = dataDir;
        o.backgroundWrites = false;
        return o;
    }

    // A full-screen screen; with a close control "Close" (a MenuBackBtn) when asked.
    static TemplateRef Screen(const std::string& name, bool close, bool escape = true) {
        TemplateNode node(name);
        node.AddComponent("RectTransform");
        if (close) {
            engine::PropertyValue props = engine::PropertyValue::MakeMap();
            // Inverted on purpose: the component's property switches the key off, while the
            // parameter says that the key works.
            props.Set("dontRespondToEscapeKey", !escape);
            TemplateNode button("Close");
            button.AddComponent("RectTransform")
                .AddComponent("Image")
                .AddComponent("MenuBackBtn", props);
            // The child is added before the node is wrapped as const; after that the template can
            // no longer be changed.
            node.AddChild(button);
        }
        return std::make_shared<const TemplateNode>(std::move(node));
    }

    // The names of the screens of the top page, bottom first.
    std::string TopPage() const {
        std::string out;
        // Closing the last page is an expected result, and back() must not be called on an empty
        // list.
        if (menu->Pages.empty()) return out;
        for (const UIGroupPtr& g : menu->Pages.back())
            for (const UIItem& i : g->Items)
                if (i.Instance) out += (out.empty() ? "" : " ") + i.Instance->GetName();
        return out;
    }

    // Declared before the menu reference, so it is built first and destroyed last.
    engine::Driver driver;
    Ref<ModMenu> menu;
};

TEST_F(WidgetsFixture, BackKeyClosesOnlyTheTopGroupAndNothingWhileWaiting) {
    struct Case {
        const char* what;
        bool waiting;       // the waiting dialog is open on top
        bool topEscape;     // the top dialog's close control answers the back key
        bool tap;           // tap the top dialog's close control instead of the key
        const char* after;  // the top page afterwards
    };
    // Board, D1 and D2 each have a close control, so a single key press could reach three of them.
    // Only the top one may answer: "Board Bg1 D1" means that D2 took its backdrop along and
    // nothing below reacted. When the top control ignores the key, the press must not fall through
    // to D1 either.
    const Case cases[] = {
        {"the key closes the top dialog only", false, true, false, "Board Bg1 D1"},
        {"a tap closes the top dialog", false, true, true, "Board Bg1 D1"},
        {"a control that ignores the key", false, false, false, "Board Bg1 D1 Bg2 D2"},
        {"but still takes a tap", false, false, true, "Board Bg1 D1"},
        {"while waiting the key does nothing", true, true, false,
         "Board Bg1 D1 Bg2 D2 WaitingDialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (!menu->Pages.empty()) menu->Back(true);
        menu->Cover({Screen("Board", true)});
        menu->Overlay({Screen("Bg1", false), Screen("D1", true)});
        UIGroupPtr top = menu->Overlay({Screen("Bg2", false), Screen("D2", true, c.topEscape)});
        if (c.waiting) {
            ASSERT_TRUE(WaitingDialog::Show());
        }
        driver.Step();
        if (c.tap) {
            // Item 0 is the backdrop Bg2 and item 1 the dialog D2, whose template has the "Close"
            // child.
            ASSERT_TRUE(driver.Tap(top->Items[1].Instance->Find("Close")));
        } else {
            driver.PressBack();
        }
        driver.Step(2);
        EXPECT_EQ(TopPage(), c.after);
    }
}

TEST_F(WidgetsFixture, WaitingDialogWithNoAnswerClosesWithTheFailureTip) {
    menu->Cover({Screen("Board", true)});
    ASSERT_TRUE(WaitingDialog::Show());
    // The dialog is still open at 59 s and gone at 60.5 s, so the wait must end between those two
    // times.
    driver.StepSeconds(59);
    EXPECT_TRUE(WaitingDialog::Ins());
    driver.StepSeconds(1.5);
    EXPECT_FALSE(WaitingDialog::Ins());
    EXPECT_EQ(TopPage(), "Board");
    ASSERT_TRUE(CommonTip::Ins());
    // The English wording depends on the language set in the fixture.
    EXPECT_EQ(CommonTip::Ins()->Content->GetText(), "Purchase failed. Please try again.");
    // The back key works again.
    driver.PressBack();
    // Pressing back now closes Board, the last page, so the page list reads as empty. A block left
    // behind by the waiting dialog would keep Board open.
    driver.Step(2);
    EXPECT_EQ(TopPage(), "");
}

TEST_F(WidgetsFixture, ASecondTipRestartsTheTiming) {
    CommonTip::Show("first");
    driver.StepSeconds(1.0);
    CommonTip::Show("second");
    Ref<CommonTip> tip = CommonTip::Ins();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->Content->GetText(), "second");
    // The second tip starts its fade from nothing, even though the first one was already visible.
    EXPECT_EQ(tip->CanvasGroup->GetAlpha(), 0);
    driver.StepSeconds(1.0);
    // By now 2 s have passed since the first tip but only 1 s since the second. Full alpha here,
    // and the end at 2.05 s after the second, show that the time counts from the latest Show.
    EXPECT_FLOAT_EQ(tip->CanvasGroup->GetAlpha(), 1);
    EXPECT_TRUE(tip->GetGameObject().IsActiveSelf());
    driver.StepSeconds(1.05);
    EXPECT_FALSE(tip->GetGameObject().IsActiveSelf());
    // One tip object, parked between tips.
    CommonTip::Show("third");
    EXPECT_EQ(CommonTip::Ins(), tip);
}

TEST_F(WidgetsFixture, WaitTipShowsAfterASecondUnlessHiddenBefore) {
    Ref<WaitTip> wait = WaitTip::Ins();
    ASSERT_TRUE(wait);
    WaitTip::Show();
    EXPECT_TRUE(wait->GetGameObject().IsActiveSelf());  // blocks touches at once
    // Hiding at 0.5 s must also cancel the pending appearance: 1.5 s after Show the indicator
    // would otherwise have become visible.
    driver.StepSeconds(0.5);
    WaitTip::Hide();
    driver.StepSeconds(1.0);
    EXPECT_EQ(wait->CanvasGroup->GetAlpha(), 0);
    EXPECT_FALSE(wait->GetGameObject().IsActiveSelf());

    // Shown again after a cancelled round, the delay starts from zero: still invisible at 0.9 s
    // and fully visible at 1.2 s.
    WaitTip::Show();
    driver.StepSeconds(0.9);
    EXPECT_EQ(wait->CanvasGroup->GetAlpha(), 0);
    driver.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(wait->CanvasGroup->GetAlpha(), 1);
}

TEST_F(WidgetsFixture, FadeOutInDarkensRunsBothStepsAndANewFadeDropsTheOld) {
    Ref<Black> black = Black::Ins();
    ASSERT_TRUE(black);
    std::vector<std::string> steps;
    // The duration covers both halves: with 1 s the screen is fully dark and the first step runs
    // at 0.5 s, then the second step runs at 1 s. The checks at 0.51 s and 1.01 s sit just past
    // each.
    Black::FadeOutIn(
        1, [&] { steps.push_back("out"); }, [&] { steps.push_back("in"); });
    EXPECT_TRUE(black->GetGameObject().IsActiveSelf());
    driver.StepSeconds(0.51);
    EXPECT_FLOAT_EQ(black->CanvasGroup->GetAlpha(), 1);
    EXPECT_EQ(steps, std::vector<std::string>{"out"});
    driver.StepSeconds(0.5);
    EXPECT_EQ(steps, (std::vector<std::string>{"out", "in"}));
    EXPECT_FALSE(black->GetGameObject().IsActiveSelf());

    steps.clear();
    Black::FadeOutIn(
        1, [&] { steps.push_back("old out"); }, [&] { steps.push_back("old in"); });
    // Stops before the halfway point, so neither of the old steps has run yet.
    driver.StepSeconds(0.2);
    Black::FadeIn(0.5f, [&] { steps.push_back("new in"); });
    // A fade in starts from full dark at once, wherever the fade before it had got to.
    EXPECT_FLOAT_EQ(black->CanvasGroup->GetAlpha(), 1);
    // Longer than the old fade had left, so its steps would have shown up in the list if the new
    // fade had not dropped them.
    driver.StepSeconds(1.2);
    EXPECT_EQ(steps, std::vector<std::string>{"new in"});
}

TEST_F(WidgetsFixture, FadeInOnShowUnlessOnlyOnResume) {
    // Registered here because the template below names the component by string and sets its field.
    engine::ComponentRegistry::Register<UIFadeIn>("UIFadeIn")
        .Field("onlyOnResume", &UIFadeIn::onlyOnResume);
    for (bool onlyOnResume : {false, true}) {
        SCOPED_TRACE(onlyOnResume);
        while (!menu->Pages.empty()) menu->Back(true);
        // The row before ends with the cover still fading. Letting it finish keeps that fade from
        // being taken for one started by this row, which matters when onlyOnResume is true and no
        // fade is expected.
        driver.StepSeconds(1);
        TemplateNode node("Faded");
        engine::PropertyValue props = engine::PropertyValue::MakeMap();
        props.Set("onlyOnResume", onlyOnResume);
        node.AddComponent("RectTransform").AddComponent("UIFadeIn", props);
        menu->Cover({std::make_shared<const TemplateNode>(node)});
        EXPECT_EQ(Black::Ins()->GetGameObject().IsActiveSelf(), !onlyOnResume);
        // Lets a fade started by the show end, so the check after the overlay sees only what the
        // return caused.
        driver.StepSeconds(1);
        menu->Overlay({Screen("D", false)});
        menu->Back(true);
        EXPECT_FALSE(Black::Ins()->GetGameObject().IsActiveSelf());  // not after an overlay
        menu->Cover({Screen("B", false)});
        menu->Back(true);
        // Returning from a covering page starts the fade for both values of the flag; the flag
        // only turns off the fade on the first show.
        EXPECT_TRUE(Black::Ins()->GetGameObject().IsActiveSelf());
    }
}

TEST_F(WidgetsFixture, PressFeedbackMovesTheTargetAndRestsOnDisable) {
    using Vec3 = engine::Vec3;
    struct Case {
        const char* what;
        // Returns the base type, so one loop can drive the three kinds of feedback; read and write
        // pick the part of the transform that each one moves.
        std::function<Ref<yondo::UIButtonFeedback>(Ref<GameObject>)> add;
        std::function<Vec3(const GameObject&)> read;
        std::function<void(GameObject&, Vec3)> write;
        Vec3 resting, pressed, hovered;
        float duration;
    };
    auto scale = [](const GameObject& o) { return o.GetLocalScale(); };
    auto setScale = [](GameObject& o, Vec3 v) { o.SetLocalScale(v); };
    auto position = [](const GameObject& o) { return o.GetLocalPosition(); };
    auto setPosition = [](GameObject& o, Vec3 v) { o.SetLocalPosition(v); };
    auto angles = [](const GameObject& o) { return o.GetLocalEulerAngles(); };
    auto setAngles = [](GameObject& o, Vec3 v) { o.SetLocalEulerAngles(v); };
    // The offset row adds 2 and -2 to the resting (10, 20), giving (12, 18), and hovering moves
    // nothing. The rotation row turns 30 into 30 - 15 = 15 when pressed and 30 + 5 = 35 when
    // hovered. The scale row ignores its resting 2 and goes to 0.95 or 1 outright.
    const Case cases[] = {
        {"scale: absolute, not of the resting scale",
         [](Ref<GameObject> o) {
             return Ref<yondo::UIButtonFeedback>(o->AddComponent<yondo::UIButtonScale>());
         },
         scale,
         setScale,
         {2, 2, 2},
         {0.95f, 0.95f, 0.95f},
         {1, 1, 1},
         0.1f},
        {"offset: added to the resting position",
         [](Ref<GameObject> o) {
             return Ref<yondo::UIButtonFeedback>(o->AddComponent<yondo::UIButtonOffset>());
         },
         position,
         setPosition,
         {10, 20, 0},
         {12, 18, 0},
         {10, 20, 0},
         0.2f},
        {"rotation: added to the resting angles",
         [](Ref<GameObject> o) {
             Ref<yondo::UIButtonRotation> r = o->AddComponent<yondo::UIButtonRotation>();
             // Set before the first frame is stepped, in place of the component's own values.
             r->pressed = {0, 0, -15};
             r->hover = {0, 0, 5};
             return Ref<yondo::UIButtonFeedback>(r);
         },
         angles,
         setAngles,
         {0, 0, 30},
         {0, 0, 15},
         {0, 0, 35},
         0.2f},
    };
    // Compares each axis within 0.001, since the moved values are results of float arithmetic.
    auto near = [](Vec3 a, Vec3 b) {
        return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f &&
               std::abs(a.z - b.z) < 1e-3f;
    };
    const engine::PointerEvent pointer{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<GameObject> button =
            driver.GetScene().Create("Button", Ref<GameObject>(menu->GetGameObject()));
        button->AddComponent<engine::RectTransform>();
        button->AddComponent<engine::Image>();
        // The resting value has to be in place before the feedback is added, because the offset
        // and rotation rows measure their targets from it.
        c.write(*button, c.resting);
        Ref<yondo::UIButtonFeedback> feedback = c.add(button);
        driver.Step();
        feedback->OnPointerEnter(pointer);
        // The extra 0.02 s carries the step just past the end of the movement, so the final value
        // is read.
        driver.StepSeconds(c.duration + 0.02);
        EXPECT_TRUE(near(c.read(*button), c.hovered));
        feedback->OnPointerDown(pointer);
        driver.StepSeconds(c.duration + 0.02);
        EXPECT_TRUE(near(c.read(*button), c.pressed));
        // Releasing returns to the resting value and not to the hovered one, although no exit
        // event was sent: the scale row goes back to 2, not to 1.
        feedback->OnPointerUp(pointer);
        driver.StepSeconds(c.duration + 0.02);
        EXPECT_TRUE(near(c.read(*button), c.resting));
        // Disabled mid-press: back to rest at once, and it stays there.
        feedback->OnPointerDown(pointer);
        // Half the duration leaves the target between rest and pressed when the button is switched
        // off.
        driver.StepSeconds(c.duration / 2);
        button->SetActive(false);
        EXPECT_TRUE(near(c.read(*button), c.resting));
        // Time enough for the interrupted press to finish, so a movement that still ran would show
        // as a changed value.
        driver.StepSeconds(c.duration);
        EXPECT_TRUE(near(c.read(*button), c.resting));
    }
}

TEST_F(WidgetsFixture, ATipDestroyedMidwayIsReplacedNotTouched) {
    CommonTip::Show("first");
    driver.StepSeconds(0.5);
    // Keeps a reference to the first tip, so that the one shown later can be told apart from it.
    Ref<CommonTip> tip = CommonTip::Ins();
    driver.GetScene().Destroy(Ref<GameObject>(tip->GetGameObject()));
    // Frames keep running after the tip is destroyed, so a fade that still touched the dead object
    // would fail here, before the next Show.
    driver.StepSeconds(2.5);  // its fade would have ended meanwhile
    CommonTip::Show("again");
    ASSERT_TRUE(CommonTip::Ins());
    EXPECT_NE(CommonTip::Ins(), tip);
    EXPECT_EQ(CommonTip::Ins()->Content->GetText(), "again");
}

// The player's music volume through a video advert, however it ends.
TEST(AdvertMusicTest, StoredVolumeStaysThePlayersChoice) {
    // Zero is among the choices because a player's silence must come back as silence and not as
    // some default. The three values are exact in binary, so they can be compared without a
    // tolerance.
    for (float choice : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(choice);
        // A new directory for each choice, so no row reads a volume stored by another.
        tubesort_test::TempDir dir("advert-music");
        {
            // The inner block destroys this driver before the next one opens the same directory,
            // which stands for leaving the game and starting it again.
            engine::Driver driver(WidgetsFixture::Options(dir.Path()));
            yondo::JsonTemplateLoader::Register();
            CreateMenuRoots(driver.GetScene());
            Ref<AudioManager> audio = AudioManager::Ins();
            ASSERT_TRUE(audio && audio->MusicPlayer);
            audio->MusicPlayer->SetVol(choice);
            Ref<engine::AudioSource> source = audio->MusicPlayer->Source();
            // The second round shows that a cancelled advert leaves the manager ready for another.
            for (int round = 0; round < 2; ++round) {
                audio->VideoPlayStart();
                // Only the source is silenced. The stored volume must stay as chosen, since the
                // game may end before the advert does.
                EXPECT_EQ(source->GetVolume(), 0);
                // The fallback -1 equals none of the choices, so a missing entry fails the check.
                EXPECT_EQ(engine::PlayerPrefs::GetFloat("MusicVol", -1), choice);
                audio->VideoPlayStart();  // a second start changes nothing
                // One cancel undoes both starts. If the second start had taken the muted 0 as the
                // volume to restore, the checks below would fail for 1 and 0.5.
                audio->VideoPlayCancel();
                EXPECT_EQ(source->GetVolume(), choice);
                EXPECT_EQ(audio->MusicPlayer->GetVol(), choice);
            }
            // Killed during the next video: nothing more is written.
            audio->VideoPlayStart();
        }
        engine::Driver next(WidgetsFixture::Options(dir.Path()));
        yondo::JsonTemplateLoader::Register();
        CreateMenuRoots(next.GetScene());
        // The first driver ended in the middle of an advert, so the choice can come back here only
        // if the mute was never stored.
        EXPECT_EQ(AudioManager::Ins()->MusicPlayer->GetVol(), choice);
        EXPECT_EQ(AudioManager::Ins()->MusicPlayer->Source()->GetVolume(), choice);
    }
}

}  // namespace
