/*
 * Exercises DesktopDevice, a device made of desktop means, through the real bridge and a running
 * host: what each call logs or answers, how its adverts behave, and what remains once the host is
 * destroyed. The base fixture starts the host with short delays and hands answers to the tests as
 * text, and the advert fixture adds lists for the start and finish answers. Two clocks matter:
 * adverts and shaking advance with stepped frames of 1/60 s, while scans and the way back through
 * the device thread take real time. Tests that wait for an answer therefore step frames and sleep
 * in turn.
 */
#include "platform/DesktopDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/json/Json.h"
#include "framework/localization/LocalizedDict.h"
#include "platform/BridgeHost.h"
#include "platform/NativeFuncs.h"
#include "puzzle/GameManager.h"

namespace platform_test {
namespace {

using game::DesktopDevice;
using game::NativeCallback;
using yondo::JObject;
using yondo::JPtr;

TEST(DesktopDeviceNames, EveryFunctionHasAMethodOfItsOwn) {
    std::set<std::string> names;
    for (const auto& [func, id] : game::NativeFuncIds()) {
        const std::string name = DesktopDevice::MethodName(id);
        EXPECT_FALSE(name.empty()) << func;
        EXPECT_NE(name, func) << "the bridge would work without asking";
        // A set keeps one copy of a repeated name, so the size check after the loop fails as soon
        // as two ids share a method.
        names.insert(name);
    }
    EXPECT_EQ(names.size(), game::NativeFuncIds().size());
    // Ids that belong to no function give an empty name rather than throwing, below the range as
    // well as in its gaps.
    for (int unassigned : {-1, 7, 8, 9, 49}) EXPECT_EQ(DesktopDevice::MethodName(unassigned), "");
}

class DesktopDeviceTest : public BridgeHost {
protected:
    // At 1/60 s a frame, the video runs for 60 frames and the interstitial for 30. The scan delay
    // is real time, so stepping frames alone does not bring it closer.
    static DesktopDevice::Options Quick() {
        DesktopDevice::Options options;
        options.scanDelay = std::chrono::milliseconds(30);
        options.videoSeconds = 1;
        options.interSeconds = 0.5f;
        return options;
    }
    // Gives Launch a maker of its own, so peer_ stays null here and nothing may be read from it.
    // Some tests call this several times on one temporary folder, which is why the link to the
    // pictures is made only if it does not exist yet.
    void StartDesktop(DesktopDevice::Options options = Quick()) {
        // The advert's pictures and texts are the game's own.
        if (!fs::exists(root_ / "res/UI"))
            fs::create_directory_symlink(fs::path(TUBESORT_ASSET_DIR) / "UI", root_ / "res/UI");
        std::ifstream texts(fs::path(TUBESORT_ASSET_DIR) / "en/ScriptText.json");
        std::stringstream json;
        json << texts.rdbuf();
        // The dictionary outlives a host, and a test may start several hosts before TearDown runs,
        // so it is emptied before the texts go in again.
        yondo::LocalizedDict::Ins().UnLoad();
        yondo::LocalizedDict::Ins().LoadText(json.str(), "en/ScriptText");
        Launch([options](engine::Engine& engine) {
            return std::make_unique<DesktopDevice>(engine, options);
        });
        // No "init" answer is fed in as BridgeHost::Start does: start-up ends only because this
        // device answers by itself.
        ASSERT_TRUE(driver_->StepUntil([] { return game::Client::IsInited(); }, 20));
    }
    // The base goes first because it drops the driver; the texts are unloaded only after the
    // engine that may use them is gone.
    void TearDown() override {
        BridgeHost::TearDown();
        // The dictionary is the process's: later tests expect none loaded.
        yondo::LocalizedDict::Ins().UnLoad();
    }
    // Steps frames, in real time too, until `done` holds or two seconds have passed.
    bool StepUntilReal(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // The condition is tested before the clock, so one that already holds returns true without
        // stepping a frame. The 2 ms sleeps let other threads work and still leave room for the
        // longest advert: 150 frames sleep for about 0.3 s of the two seconds allowed.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            driver_->Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The callback keeps a reference to the vector, which must outlive any answer still to come.
    // Each answer is appended, so the size also tells how often the device answered.
    NativeCallback Record(std::vector<std::string>& into) {
        return NativeCallback::Keyed(&into, 0,
                                     [&into](JPtr<JObject> o) { into.push_back(o->ToString()); });
    }
};

TEST_F(DesktopDeviceTest, EveryCallGoesThroughAndDoesWhatADesktopCan) {
    // Capturing begins before the host starts, so the check at the end that every line is of level
    // Info covers start-up too. A call that logs a warning or an error fails the test even if
    // nothing else looks at it.
    engine::LogCapture log;
    StartDesktop();
    std::vector<std::string> opened;
    driver_->GetEngine().GetApplication().SetOpenUrlHook(
        [&](std::string_view url) { opened.emplace_back(url); });
    std::vector<std::string> start, finish, order, logout;
    JPtr<JObject> info = JObject::Parse(R"({"sku":"coins_1"})");

    EXPECT_EQ(native_->GetChannelName(), "desktop");
    EXPECT_EQ(native_->GetPkgType(), "desktop");
    EXPECT_EQ(native_->GetDeviceID(),
              driver_->GetEngine().GetApplication().GetDeviceUniqueIdentifier());
    EXPECT_EQ((*native_->GetDeviceInfo())["Model"]->OptString(), "desktop");
    EXPECT_TRUE(native_->IsVideoAdsReady("coins"));
    // Logout is given no callback; its answer comes as this event, so the listener has to be
    // registered before the call.
    native_->RegisterEvent("User.Logout", Record(logout));
    native_->Login(nullptr, {});
    native_->Logout();
    native_->Order(info, Record(order));
    native_->Restore(info, {});
    native_->CheckSubscription(info, {});
    native_->UpdatePrice(info);
    native_->OpenUserCenter();
    native_->Home();
    native_->Review();
    native_->MoreGame();
    native_->OpenNativeView("https://tubesort.example/terms");
    native_->Share("Play!", "", "https://tubesort.example");
    native_->Vibrator(5, 1);
    native_->LocalNotification("Tube Sort", "Your wheel is ready", 1767225600, true);
    native_->CleanNotification();
    native_->SavePhoto({}, "shot.png", {1, 2, 3});
    native_->ConnectSNS("x", {});
    native_->CheckCloudArchive("a", {});
    native_->UploadCloudArchive("a", {});
    native_->DownloadCloudArchive("a", {});
    native_->ReportEvent("level_start", JObject::Parse(R"({"level":12,"mode":"daily"})"));
    native_->InitAds();
    native_->UpdateAdsConfig(info);
    native_->ShowVideoAds("coins", Record(start), Record(finish));
    native_->ShowInterAds("win", {}, {});
    native_->ShowBannerAds("menu");
    native_->HideBannerAds();
    native_->ShowNativeAds("menu", game::NativeModule::RectText(0, 0.8f, 1, 0.2f));
    native_->HideNativeAds();
    native_->ShowFloatAds("menu", game::NativeModule::RectText(0, 0, 0.2f, 0.1f));
    native_->HideFloatAds();
    native_->ShowBoxAds("menu", game::NativeModule::RectText(0.1f, 0.1f, 0.8f, 0.8f));
    native_->HideBoxAds();
    native_->InitLeaderboard();
    native_->ShowLeaderboard("stars");
    native_->ReportLeaderboard("stars", "42");
    // Two frames are enough for the order and logout answers to arrive, and far fewer than the 60
    // the video needs, so it must still be on screen below.
    driver_->Step(2);

    EXPECT_EQ(opened, std::vector<std::string>{"https://tubesort.example/terms"});
    EXPECT_TRUE(log.Contains("device: vibrate 5 ms at amplitude 1: a short shake"));
    // The amplitude is passed on as given, and the last argument of LocalNotification appears in
    // the next line as "every day".
    EXPECT_TRUE(log.Contains(
        "device: notification \"Tube Sort\" \"Your wheel is ready\" at 1767225600, every day"));
    // The event's JSON is flattened to key=value pairs: the number 12 stays bare while the text
    // "daily" keeps its quotes.
    EXPECT_TRUE(log.Contains("device: event level_start level=12 mode=\"daily\""));
    // The video is on screen, and the interstitial asked for meanwhile was refused.
    EXPECT_TRUE(driver_->IsActive("DesktopDevice/Advert"));
    // The simulated store sells.
    ASSERT_EQ(order.size(), 1u);
    EXPECT_TRUE((*JObject::Parse(order[0]))["Status"]->OptBool(false)) << order[0];
    EXPECT_EQ(logout, std::vector<std::string>{"{}"});
    for (const engine::LogLine& line : log.GetLines())
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.Text();
}

TEST_F(DesktopDeviceTest, AScanIsAnsweredAfterAMoment) {
    StartDesktop();
    std::vector<std::string> scans;
    native_->CameraScan(Record(scans));
    // These frames pass in far less than the 30 ms of scanDelay, so an answer here would mean that
    // the scan did not wait.
    driver_->Step(2);
    EXPECT_TRUE(scans.empty());
    ASSERT_TRUE(StepUntilReal([&] { return !scans.empty(); }));
    EXPECT_EQ(scans.size(), 1u);
}

TEST_F(DesktopDeviceTest, AHostGoingWhileAScanWaitsLeavesNothingBehind) {
    StartDesktop();
    std::vector<std::string> scans;
    native_->CameraScan(Record(scans));
    host_->Destroy();
    driver_->Step(1);
    // Twice the scan delay, so the scan falls due after its host has gone; the two frames that
    // follow would deliver an answer if one had been queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    driver_->Step(2);
    EXPECT_TRUE(scans.empty());
}

TEST_F(DesktopDeviceTest, CallsOfAnotherShapeAreRefused) {
    StartDesktop();
    // A second device on the same engine, called directly, so that the exceptions reach the test
    // instead of being handled by the bridge.
    DesktopDevice device(driver_->GetEngine());
    const std::string vibrate = DesktopDevice::MethodName(34);
    // The same method is tried with one text in place of two numbers, then with the right numbers
    // on another object handle. Either mismatch throws.
    EXPECT_THROW(device.Call(game::NativeObject{1}, vibrate, {std::string("5")}),
                 game::NativeException);
    EXPECT_THROW(device.Call(game::NativeObject{5}, vibrate, {5, 1}), game::NativeException);
    EXPECT_THROW(device.CallStatic(DesktopDevice::kBridgeClass, "nothing", {}),
                 game::NativeException);
    // An unassigned id is not an error: asking for function 8 gives an empty value, in contrast to
    // the unknown static method above, which throws.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        device.CallStatic(DesktopDevice::kBridgeClass, "getFunc", {std::int32_t{8}})));
}

// [SECTION] Adverts on the desktop

constexpr const char* kAdvert = "DesktopDevice/Advert";
constexpr const char* kClose = "DesktopDevice/Advert/Header/Close";
// Answers are compared as whole texts with what ToString writes, so an extra field or a different
// order of keys would fail.
constexpr const char* kWatched = R"({"Status":true})";
constexpr const char* kNotWatched = R"({"Status":false})";

class DesktopAdvertTest : public DesktopDeviceTest {
protected:
    // Records answers, and fails when one arrives anywhere but on the main loop.
    NativeCallback OnMainLoop(std::vector<std::string>& into) {
        return NativeCallback::Keyed(&into, 0, [this, &into](JPtr<JObject> o) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread_) << "an answer off the main loop";
            into.push_back(o->ToString());
        });
    }
    // Only asks for the advert: tests step frames before they expect it on screen, and both
    // answers come later through the lists.
    void Show(bool video) {
        if (video)
            native_->ShowVideoAds("", OnMainLoop(start_), OnMainLoop(finish_));
        else
            native_->ShowInterAds("", OnMainLoop(start_), OnMainLoop(finish_));
    }
    // Steps until the advert has answered its finish, with a little real time
    // per frame for the trip through the device thread.
    bool StepUntilFinished() {
        // Only looks at whether finish_ holds anything. A test that shows another advert has to
        // clear the list first, or this returns at once on the old answer.
        return StepUntilReal([&] { return !finish_.empty(); });
    }
    // Taken when the fixture is built, on the thread that later steps the driver, which makes it
    // the main loop's thread.
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::vector<std::string> start_, finish_;
};

TEST_F(DesktopAdvertTest, AdvertsAnswerWatchedOnlyWhenTheyRanToTheEnd) {
    // The reward depends on how far the advert ran, not on how it was closed. A video runs for 60
    // frames: closing it at frame 58 pays nothing, closing it at 70 pays. Left alone it stays
    // about 90 frames more and goes by frame 150. An interstitial may be closed from frame 30, and
    // only autoWatch closes it by itself.
    struct Case {
        const char* what;
        bool video;
        bool autoWatch;
        int closeAtFrame;  // taps the close button then; -1: never
        const char* finish;
        int goneAt;              // the frame it has gone by, give or take a frame
        bool byBackKey = false;  // presses the back key instead of the button
    };
    // A second of video and half a second of interstitial; frames are 1/60 s.
    const Case cases[] = {
        {"a video left to run closes itself and pays", true, false, -1, kWatched, 150},
        {"a video closed halfway pays nothing", true, false, 30, kNotWatched, 30},
        {"a video closed on its last frame pays nothing", true, false, 58, kNotWatched, 58},
        {"a video closed once it says the reward is earned pays", true, false, 70, kWatched, 70},
        {"an interstitial is closed once its wait is over", false, false, 40, kWatched, 40},
        {"a bot's interstitial closes itself at its end", false, true, -1, kWatched, 30},
        {"a bot's video closes itself at its end", true, true, -1, kWatched, 60},
        {"the back key leaves a video early", true, false, 30, kNotWatched, 30, true},
        {"the back key closes an interstitial that has run", false, false, 40, kWatched, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopDevice::Options options = Quick();
        options.autoWatchAdverts = c.autoWatch;
        StartDesktop(options);
        // The fixture's lists survive the host of the previous case, and its answers would
        // otherwise be counted for this one.
        start_.clear();
        finish_.clear();
        Show(c.video);
        int goneAt = 0;
        // The ceiling lies well above the latest expected end, 150, so an advert that never closes
        // leaves the loop and fails the check below instead of hanging the test.
        for (int frame = 1; frame <= 200; ++frame) {
            driver_->Step(1);
            if (frame == c.closeAtFrame && c.byBackKey) {
                driver_->PressBack();  // a frame of its own
                EXPECT_FALSE(driver_->GetEngine().GetInput().GetKeyUp(engine::Key::Back))
                    << "the game below heard the back key";
            } else if (frame == c.closeAtFrame) {
                EXPECT_TRUE(driver_->Tap(kClose));
            }
            goneAt = frame;
            if (!driver_->IsActive(kAdvert)) break;
        }
        EXPECT_FALSE(driver_->IsActive(kAdvert));
        // goneAt is the last counted turn of the loop. The frame that PressBack steps by itself is
        // not counted, which the tolerance of one allows for.
        EXPECT_NEAR(goneAt, c.goneAt, 1);
        // The picture goes before the answer arrives, since the answer still has to travel through
        // the device thread.
        ASSERT_TRUE(StepUntilFinished());
        // Exactly one start and one finish per advert, also when it was closed early.
        EXPECT_EQ(start_, std::vector<std::string>{"{}"});
        EXPECT_EQ(finish_, std::vector<std::string>{c.finish});
        host_->Destroy();
        driver_.reset();
    }
}

TEST_F(DesktopAdvertTest, AnInterstitialCannotBeClosedBeforeItsWaitIsOver) {
    StartDesktop();
    Show(false);
    driver_->Step(10);
    EXPECT_TRUE(driver_->IsActive(kAdvert));
    // Ten of the 30 frames have passed, which leaves a third of a second; the countdown rounds up,
    // so it reads 1 and not 0.
    EXPECT_EQ(driver_->GetText("DesktopDevice/Advert/Header/Countdown"), "Skip in 1");
    EXPECT_FALSE(driver_->IsActive(kClose));
    // Press calls the button directly although it is hidden, where a tap would find nothing. The
    // handler itself has to refuse to close too early.
    driver_->Find(kClose)->GetComponent<engine::Button>()->Press();
    driver_->PressBack();
    driver_->Step(1);
    EXPECT_TRUE(driver_->IsActive(kAdvert));
    // With the frames stepped before, this makes more than 40, past the 30 of the wait, so the
    // close button is now there to tap.
    driver_->Step(30);
    ASSERT_TRUE(driver_->Tap(kClose));
    ASSERT_TRUE(StepUntilFinished());
    EXPECT_EQ(finish_, std::vector<std::string>{kWatched});
}

TEST_F(DesktopAdvertTest, OneAdvertAtATimeAndNoneWhenNoVideoIsReady) {
    DesktopDevice::Options options = Quick();
    options.videoReady = false;
    StartDesktop(options);
    EXPECT_FALSE(native_->IsVideoAdsReady(""));
    Show(true);
    ASSERT_TRUE(StepUntilFinished());
    // A refused advert never starts: only the finish answer comes, with the reason in Error, and
    // no advert object is created.
    EXPECT_TRUE(start_.empty());
    EXPECT_EQ(finish_, std::vector<std::string>{R"({"Status":false,"Error":"no video ready"})"});
    EXPECT_FALSE(driver_->Find(kAdvert));

    // An interstitial needs no video; a second advert meanwhile is refused at once.
    finish_.clear();
    Show(false);
    std::vector<std::string> second;
    native_->ShowInterAds("", {}, OnMainLoop(second));
    ASSERT_TRUE(StepUntilReal([&] { return !second.empty(); }));
    EXPECT_EQ(second, std::vector<std::string>{
                          R"({"Status":false,"Error":"an advert is already showing"})"});
    EXPECT_TRUE(driver_->IsActive(kAdvert));
    // The refusal went to the second caller alone. The first interstitial is still open and stays
    // so until it is closed, so its finish answer cannot have come.
    EXPECT_TRUE(finish_.empty());
}

TEST_F(DesktopAdvertTest, TheGameBelowGetsNoTapsWhileAnAdvertIsUp) {
    StartDesktop();
    // A button over the whole screen on the tips' canvas, the highest the game has.
    engine::Ref<engine::GameObject> below = driver_->GetScene().Create("Below");
    below->AddComponent<engine::RectTransform>()->Stretch();
    below->AddComponent<engine::Canvas>()->SetSortOrder(500);
    below->AddComponent<engine::Image>();
    int taps = 0;
    below->AddComponent<engine::Button>()->onClick.AddListener([&] { ++taps; });
    // The middle, two corners and the lower edge of the 720x1280 canvas, so an advert that covers
    // only part of the screen is noticed.
    const engine::Vec2 points[] = {{360, 640}, {40, 40}, {40, 1240}, {360, 60}};

    for (engine::Vec2 p : points) driver_->Click(p);
    driver_->Step(1);
    // Shows that all four points reach the button without an advert; otherwise an unchanged count
    // later would prove nothing. The final 8 shows that the clicks come through again afterwards.
    ASSERT_EQ(taps, 4);
    Show(true);
    driver_->Step(2);
    ASSERT_TRUE(driver_->IsActive(kAdvert));
    for (engine::Vec2 p : points) driver_->Click(p);
    driver_->Step(1);
    EXPECT_EQ(taps, 4);
    ASSERT_TRUE(StepUntilFinished());
    for (engine::Vec2 p : points) driver_->Click(p);
    driver_->Step(1);
    EXPECT_EQ(taps, 8);
}

TEST_F(DesktopAdvertTest, TheBannerShowsAndHidesOnceHoweverOftenItIsAsked) {
    engine::LogCapture log;
    StartDesktop();
    const char* banner = "DesktopDevice/Banner";
    native_->HideBannerAds();
    driver_->Step(2);
    EXPECT_FALSE(driver_->Find("DesktopDevice")) << "hiding nothing shows nothing";

    struct Step {
        bool show;
        bool shown;
    };
    // Show, show, hide, hide, show changes the state three times: shown twice and hidden once,
    // just the counts expected in the log below. The repeated requests must neither log nor change
    // anything.
    for (const Step& step : {Step{true, true}, Step{true, true}, Step{false, false},
                             Step{false, false}, Step{true, true}}) {
        step.show ? native_->ShowBannerAds("") : native_->HideBannerAds();
        driver_->Step(2);
        EXPECT_EQ(driver_->IsActive(banner), step.shown);
    }
    // Repeated requests must not pile up objects under the device's root.
    EXPECT_EQ(driver_->GetScene().Find("DesktopDevice")->GetChildCount(), 2u);
    EXPECT_EQ(log.Count("device: banner shown"), 2);
    EXPECT_EQ(log.Count("device: banner hidden"), 1);

    // A video covers the banner, which is still there when the video has gone.
    Show(true);
    driver_->Step(2);
    EXPECT_TRUE(driver_->IsActive(kAdvert));
    ASSERT_TRUE(StepUntilFinished());
    EXPECT_TRUE(driver_->IsActive(banner));
}

TEST_F(DesktopAdvertTest, VibrationShakesThePictureUnlessThePlayerTurnedItOff) {
    for (bool vibrate : {true, false}) {
        SCOPED_TRACE(vibrate ? "vibration on" : "vibration off");
        StartDesktop();
        // Set after the host is up and before the call, so that the device meets the player's
        // choice when it is asked to shake.
        game::GameManager::SetIsVibrate(vibrate);
        engine::Renderer& renderer = driver_->GetEngine().GetGraphics().GetRenderer();
        native_->Vibrator(5, 1);
        float largest = 0;
        for (int frame = 0; frame < 8; ++frame) {
            driver_->Step(1);
            // The largest sideways shift over eight frames is kept, since a shaking picture may
            // pass near zero in any single frame.
            largest = std::max(largest, std::abs(renderer.GetShift().x));
        }
        if (vibrate) {
            EXPECT_GT(largest, 1.0f);
            EXPECT_LE(largest, 8.0f);
        } else {
            EXPECT_EQ(largest, 0.0f);
        }
        // Together with the eight above these make 20 frames, a third of a second, while the shake
        // lasts 12. The shift must then be exactly zero, not merely small.
        driver_->Step(12);  // a fifth of a second is all it lasts
        EXPECT_EQ(renderer.GetShift(), engine::Vec2{});
        host_->Destroy();
        driver_.reset();
    }
}

TEST_F(DesktopAdvertTest, AHostGoingWhileAVideoIsUpLeavesNothingBehind) {
    StartDesktop();
    native_->ShowBannerAds("");
    Show(true);
    native_->Vibrator(5, 1);
    driver_->Step(3);
    ASSERT_TRUE(driver_->IsActive(kAdvert));
    // Waits for the start answer, so that the video is known to be running and only its finish is
    // outstanding when the host goes.
    ASSERT_TRUE(StepUntilReal([&] { return !start_.empty(); }));
    host_->Destroy();
    driver_->Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // More than the 60 frames of the video, so a finish answer would have fallen due by now if
    // anything were still counting. The sleep before it gives the device thread time to hand over
    // a late one.
    driver_->Step(90);
    EXPECT_FALSE(driver_->Find("DesktopDevice"));
    EXPECT_TRUE(finish_.empty());
    // The renderer belongs to the engine and outlives the host, so a shift left behind would keep
    // the picture displaced in whatever is shown next.
    EXPECT_EQ(driver_->GetEngine().GetGraphics().GetRenderer().GetShift(), engine::Vec2{});
}

}  // namespace
}  // namespace platform_test
