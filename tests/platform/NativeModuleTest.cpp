/*
 * Runs the native module against a scripted device and checks both directions of the bridge. Calls
 * from the game are recorded by the peer with their method names and typed arguments; answers and
 * events go back through the listener handed over during start-up. What the listener receives
 * waits for the main loop, and an answer then needs one more frame than an event. Tests using
 * Launch() give the init answer themselves, and the game counts as started only after it. Further
 * tests cover lenient parsing, the device id, TV mode, and owners or a host destroyed while
 * answers are pending.
 */
#include "platform/NativeModule.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <thread>
#include <vector>

#include "client/ClientConfig.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/scene/GameObject.h"
#include "framework/json/Json.h"
#include "framework/security/PlayerPrefsAES.h"
#include "platform/BridgeHost.h"

namespace platform_test {
namespace {

// Stands for a screen or the host: an engine object that can go.
struct Owner : engine::Component {};

using game::NativeCallback;
using game::NativeException;
using game::NativeParam;
using game::NativeParams;
using yondo::JObject;
using yondo::JPtr;

// Records what a callback or event handler received.
struct Heard {
    std::vector<std::string> texts;
    // The callback holds a pointer to this object, so a Heard must outlive the frames in which its
    // callbacks can run. All callbacks of one Heard share the same key.
    NativeCallback Callback() {
        return NativeCallback::Keyed(this, 0,
                                     [this](JPtr<JObject> o) { texts.push_back(o->ToString()); });
    }
};

using NativeModuleTest = BridgeHost;

TEST_F(NativeModuleTest, StartUpBootstrapsTheBridgeAndWaitsForTheInitAnswer) {
    Launch();
    ASSERT_NE(peer_, nullptr);
    // The launcher, then the bridge class it names, then each function by its id.
    ASSERT_GE(peer_->calls.size(), 9u);
    // The owner is compared for static calls only. For an instance call the peer records "#" and
    // the target's handle instead of a class, which is why those rows pass an empty owner.
    auto is = [&](std::size_t i, bool isStatic, const std::string& owner,
                  const std::string& method) {
        const auto& call = peer_->calls[i];
        EXPECT_EQ(call.isStatic, isStatic) << i;
        if (isStatic) {
            EXPECT_EQ(call.owner, owner) << i;
        }
        EXPECT_EQ(call.method, method) << i;
    };
    is(0, true, ScriptedPeer::kLauncher, "loadAll");
    is(1, true, ScriptedPeer::kLauncher, "getV");
    // The peer answers getV(2) with the bridge class, which owns the static calls that follow, and
    // getV(3) with the listener interface checked at the end.
    EXPECT_EQ(peer_->calls[1].args, NativeArgs{std::int32_t{2}});
    is(2, true, ScriptedPeer::kBridge, "getFunc");
    EXPECT_EQ(peer_->calls[2].args, NativeArgs{std::int32_t{0}});
    is(3, true, ScriptedPeer::kBridge, "m0");
    is(4, true, ScriptedPeer::kBridge, "getV");
    EXPECT_EQ(peer_->calls[4].args, NativeArgs{std::int32_t{3}});
    is(5, true, ScriptedPeer::kBridge, "getFunc");
    is(6, false, "", "m1");  // setCallback with the listener
    // 9 is the handle the peer's NewProxy returned, so the listener passed on is the proxy made
    // for the bridge.
    EXPECT_EQ(peer_->calls[6].args, NativeArgs{NativeObject{9}});
    is(7, true, ScriptedPeer::kBridge, "getFunc");
    is(8, false, "", "m10");  // init with the first callback id
    EXPECT_EQ(peer_->calls[8].args, NativeArgs{std::int32_t{1}});
    EXPECT_EQ(peer_->calls[8].owner, "#7");  // on the instance "ins" gave
    EXPECT_EQ(peer_->proxyInterface, ScriptedPeer::kListener);

    driver_->Step(30);
    EXPECT_FALSE(game::Client::IsInited());  // no answer, no start-up

    peer_->listener->onCallback(1, R"({"Config":{"SupportScan":true},"LoginData":{"uid":"u1"}})");
    ASSERT_TRUE(driver_->StepUntil([] { return game::Client::IsInited(); }, 10));
    EXPECT_TRUE(host_->Config->SupportScan);
    EXPECT_EQ(native_->LoginData->ToString(), R"({"uid":"u1"})");
}

TEST_F(NativeModuleTest, AnInitAnswerWithoutConfigStillChangesTheConfiguration) {
    for (const char* answer : {"{}", "not json", R"({"Config":5,"LoginData":null})", "[1]"}) {
        SCOPED_TRACE(answer);
        Launch();
        int changes = 0;
        // Subscribed after the launch but before the answer, so the count covers just the change
        // the answer causes.
        host_->Config->OnChange.Add(game::Delegate<void()>::Keyed(&changes, 0, [&] { ++changes; }));
        peer_->listener->onCallback(peer_->IdOf("init", 0), answer);
        ASSERT_TRUE(driver_->StepUntil([] { return game::Client::IsInited(); }, 10));
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(native_->LoginData->Is(yondo::JType::Null));
        // Ends this run while `changes`, which the handler holds by reference, still exists; the
        // next pass launches afresh.
        driver_.reset();
    }
}

TEST_F(NativeModuleTest, MethodNamesAreAskedBeforeEveryCallAndMissingOnesStopTheCall) {
    Start();
    const std::size_t before = peer_->calls.size();
    native_->Review();
    native_->Review();
    // Two calls leave four records, each pair being a getFunc question and then the call itself.
    // The second Review asks again, so the name is not kept between calls.
    ASSERT_EQ(peer_->calls.size(), before + 4);
    EXPECT_EQ(peer_->calls[before].method, "getFunc");
    EXPECT_EQ(peer_->calls[before + 2].method, "getFunc");

    EXPECT_THROW(
        {
            try {
                // This name is missing from the function table, a different failure with a
                // different message from a name the device does not give. The inner catch checks
                // the text and rethrows, so that EXPECT_THROW still sees the exception.
                native_->getFunc("rewind");
            } catch (const NativeException& e) {
                EXPECT_STREQ(e.what(), "NativeFunc rewind not found in dict");
                throw;
            }
        },
        NativeException);
    // These ids must belong to the two functions called below: one name comes back null, the other
    // as empty text, and both have to stop the call.
    peer_->nullIds.insert(34);
    peer_->emptyIds.insert(16);
    for (auto [name, call] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"vibrator", [&] { native_->Vibrator(5, 1); }}, {"quit", [&] { native_->Quit(); }}}) {
        try {
            call();
            ADD_FAILURE() << name << " went through";
        } catch (const NativeException& e) {
            EXPECT_EQ(std::string(e.what()), "NativeFunc " + name + " not found");
        }
        EXPECT_TRUE(peer_->CallsOf(name).empty()) << name;
    }
}

// A locale that writes decimals with a comma, to show nothing sent depends on it.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(NativeModuleTest, EachCallSendsItsArgumentsInTheirForms) {
    Start();
    // The locale takes ownership of the facet, so `new` needs no delete here. Default streams
    // created from now on would write 0.5 as "0,5". The setting is process-wide, hence the restore
    // after the loop.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    Heard heard;
    JPtr<JObject> info = JObject::Parse(R"({"sku":"coins_1","n":2})");
    // Covers each kind of event parameter: 3 and 0.5 are sent as text marked as numbers, "win" as
    // text marked as not a number, and the boolean is left out with a log line.
    JPtr<JObject> params = JObject::Parse(R"({"level":3,"where":"win","ratio":0.5,"flag":true})");
    engine::LogCapture log;

    struct Case {
        std::string func;
        // Runs in the loop below, not while the table is built, so callback ids are given out in
        // table order.
        std::function<void()> call;
        NativeArgs expected;  // -2 stands for "a fresh callback id"
    };
    // Differs from -1, which the module sends when the caller passes no callback and which the
    // table therefore expects literally.
    const std::int32_t fresh = -2;
    const std::vector<Case> cases = {
        {"login", [&] { native_->Login(nullptr, heard.Callback()); }, {std::string("{}"), fresh}},
        {"login", [&] { native_->Login(info, {}); }, {info->ToString(), std::int32_t{-1}}},
        {"order", [&] { native_->Order(info, heard.Callback()); }, {info->ToString(), fresh}},
        {"updatePrice", [&] { native_->UpdatePrice(info); }, {info->ToString()}},
        {"openWebView",
         [&] { native_->OpenNativeView("https://a.example/p"); },
         {std::string("https://a.example/p")}},
        {"vibrator", [&] { native_->Vibrator(5, 1); }, {std::int32_t{5}, std::int32_t{1}}},
        {"localNotification",
         [&] { native_->LocalNotification("T", "M", 1767225600, true); },
         {std::string("T"), std::string("M"), std::int64_t{1767225600}, true}},
        {"showVideoAds",
         [&] { native_->ShowVideoAds("coins", {}, heard.Callback()); },
         {std::string("coins"), std::int32_t{-1}, fresh}},
        {"showNativeAds",
         [&] {
             native_->ShowNativeAds("menu",
                                    game::NativeModule::RectText(0.1f, 0.25f, 0.5f, 0.125f));
         },
         {std::string("menu"), std::string("0.1|0.25|0.5|0.125")}},
        {"savePhoto",
         [&] {
             native_->SavePhoto(heard.Callback(), "a.png", {1, 2});
         },
         {fresh, std::string("a.png"), game::NativeBytes{1, 2}}},
        {"cameraScan", [&] { native_->CameraScan(heard.Callback()); }, {fresh}},
        {"reportEvent",
         [&] { native_->ReportEvent("level_win", params); },
         {std::string("level_win"),
          NativeParams{{"level", "3", true}, {"where", "win", false}, {"ratio", "0.5", true}}}},
        {"reportEvent",
         [&] { native_->ReportEvent("open", nullptr); },
         {std::string("open"), NativeParams{}}},
    };
    // Start-up has already used ids, so counting goes on from the last one given out. Each
    // placeholder takes the next id; if the last was 1, the first login must send 2.
    std::int32_t lastId = native_->nativeDelegate().cbID;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.func);
        c.call();
        ASSERT_FALSE(peer_->CallsOf(c.func).empty());
        NativeArgs expected = c.expected;
        for (NativeValue& value : expected)
            if (value == NativeValue{fresh}) value = ++lastId;
        // Takes the newest record because login and reportEvent occur twice in the table. Argument
        // types count too: a 32-bit 5 does not equal a 64-bit 5.
        EXPECT_EQ(peer_->CallsOf(c.func).back().args, expected);
    }
    std::locale::global(previous);
    EXPECT_TRUE(log.Contains("reportEvent level_win: flag is neither text nor a number"));
}

TEST_F(NativeModuleTest, IsVideoAdsReadyReadsTheBooleanAndDeviceInfoIsLenient) {
    Start();
    EXPECT_FALSE(native_->IsVideoAdsReady("coins"));  // no answer counts as not ready
    // Results are looked up by the device's method name, so the function name must go through
    // Name() first.
    peer_->results[ScriptedPeer::Name("isVideoAdsReady")] = true;
    EXPECT_TRUE(native_->IsVideoAdsReady("coins"));
    EXPECT_EQ(native_->GetDeviceInfo()->Count(), 0);
    peer_->results[ScriptedPeer::Name("getDeviceInfo")] = std::string(R"({"Model":"X"})");
    EXPECT_EQ((*native_->GetDeviceInfo())["Model"]->OptString(), "X");
}

TEST_F(NativeModuleTest, DeviceIdFollowsStoredThenDeviceThenPlatform) {
    struct Case {
        const char* stored;
        const char* device;
        const char* expected;  // null: the platform's id
    };
    // A stored id wins without asking the device. Otherwise whitespace is removed from the
    // device's answer, turning " 1234 5678\t" into "12345678"; an answer of blanks alone leads to
    // the platform's id.
    const Case cases[] = {
        {"kept-id", "dev", "kept-id"},
        {"", " 1234 5678\t", "12345678"},
        {"", "00000000-0000-0000- 0000-000000000000", nullptr},
        {"", "   ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        Start();
        yondo::PlayerPrefsAES::SetString("UDID", c.stored);
        peer_->results[ScriptedPeer::Name("getDeviceID")] = std::string(c.device);
        const std::string platform =
            driver_->GetEngine().GetApplication().GetDeviceUniqueIdentifier();
        const std::string expected = c.expected ? c.expected : platform;
        EXPECT_EQ(native_->GetDeviceID(), expected);
        // Whichever source supplied the id, it is written back to the preferences under the same
        // key.
        EXPECT_EQ(yondo::PlayerPrefsAES::GetString("UDID"), expected);
        // Kept for the run: the device is not asked again.
        const std::size_t asked = peer_->CallsOf("getDeviceID").size();
        EXPECT_EQ(native_->GetDeviceID(), expected);
        EXPECT_EQ(peer_->CallsOf("getDeviceID").size(), asked);
        EXPECT_EQ(asked, *c.stored ? 0u : 1u);
        driver_.reset();
    }
}

TEST_F(NativeModuleTest, OnATvPagesGoToAPhoneInstead) {
    Start();
    host_->Config->TVMode = true;
    std::vector<std::string> shown;
    native_->OpenNativeView("https://tubesort.example/privacy");  // no dialog yet: logged
    native_->ShowUrlForPhone = [&](std::string_view url) { shown.emplace_back(url); };
    native_->OpenNativeView("https://tubesort.example/terms");
    EXPECT_EQ(shown, std::vector<std::string>{"https://tubesort.example/terms"});
    // Neither TV-mode request reached the device, not even the one made before a dialog was set.
    EXPECT_TRUE(peer_->CallsOf("openWebView").empty());
    host_->Config->TVMode = false;
    native_->OpenNativeView("https://tubesort.example/terms");
    EXPECT_EQ(peer_->CallsOf("openWebView").size(), 1u);
}

TEST_F(NativeModuleTest, RequestTrackingAnswersAtOnceWithoutTheDevice) {
    Start();
    const std::size_t before = peer_->calls.size();
    Heard heard;
    native_->RequestTracking(heard.Callback());
    native_->RequestTracking({});
    // No frame is stepped before this check, so the callback must have run inside RequestTracking.
    // The empty callback is accepted and adds nothing.
    EXPECT_EQ(heard.texts, std::vector<std::string>{R"({"Status":true})"});
    EXPECT_EQ(peer_->calls.size(), before);
}

TEST_F(NativeModuleTest, AnswersFromTheDeviceThreadKeepTheirFrames) {
    Start();
    Heard answer, event;
    native_->CameraScan(answer.Callback());
    native_->RegisterEvent("IAP.Update", event.Callback());
    const std::int32_t id = peer_->IdOf("cameraScan", 0);
    std::thread device([&] {
        peer_->listener->onEvent("IAP.Update", R"({"coins_1":"$0.99"})");
        peer_->listener->onCallback(id, "{}");
    });
    // Joining first guarantees that both listener calls have finished, so the empty lists below
    // show queued work and not a slow thread.
    device.join();
    EXPECT_TRUE(answer.texts.empty());  // nothing touches the game off the main loop
    EXPECT_TRUE(event.texts.empty());
    driver_->Step(1);  // the frame that takes them: the event, not yet the answer
    EXPECT_EQ(event.texts, std::vector<std::string>{R"({"coins_1":"$0.99"})"});
    EXPECT_TRUE(answer.texts.empty());
    // The first step moved the answer from the main-thread queue to the callback registry, which
    // holds it for one more frame.
    driver_->Step(1);
    EXPECT_EQ(answer.texts, std::vector<std::string>{"{}"});
}

TEST_F(NativeModuleTest, ConfigUpdateEventsReachTheThirdLayer) {
    Start();
    peer_->listener->onEvent("Config.Update", R"({"SupportScan":true,"rate_open":4})");
    // One step is enough for an event, as its handlers run in the frame that takes it from the
    // queue.
    driver_->Step(1);
    EXPECT_TRUE(host_->Config->SupportScan);
    EXPECT_EQ(host_->Config->rate_open, 4);
}

TEST_F(NativeModuleTest, AnswersForAScreenThatIsGoneDoNothing) {
    Start();
    engine::Scene& scene = driver_->GetScene();
    int heard = 0;
    auto screen = [&] { return scene.Create("Screen")->AddComponent<Owner>(); };
    // Gone before the answer, gone between the answer and its frame, an event handler.
    engine::Ref<engine::Component> early = screen(), late = screen(), listener = screen();
    // Ties each callback to a component, whose destruction must keep it from running; `heard`
    // would count any that still did.
    auto count = [&](engine::Component* owner) {
        return game::NativeCallbackOf(owner, [&](JPtr<JObject>) { ++heard; });
    };
    native_->CameraScan(count(early.Get()));
    // IdOf reads the latest cameraScan call, so each id has to be fetched before the next scan is
    // started.
    const std::int32_t earlyId = peer_->IdOf("cameraScan", 0);
    native_->CameraScan(count(late.Get()));
    const std::int32_t lateId = peer_->IdOf("cameraScan", 0);
    native_->RegisterEvent("IAP.Result", count(listener.Get()));

    scene.Destroy(engine::Ref<engine::GameObject>(&early->GetGameObject()));
    scene.Destroy(engine::Ref<engine::GameObject>(&listener->GetGameObject()));
    peer_->listener->onCallback(earlyId, "{}");
    peer_->listener->onCallback(lateId, "{}");
    peer_->listener->onEvent("IAP.Result", "{}");
    driver_->Step(1);
    // The step before took this answer off the queue but did not deliver it yet, so the screen
    // goes exactly between the answer and its frame.
    scene.Destroy(engine::Ref<engine::GameObject>(&late->GetGameObject()));
    driver_->Step(2);
    EXPECT_EQ(heard, 0);
}

TEST_F(NativeModuleTest, NothingReachesTheGameOnceTheBridgeHasGone) {
    Start();
    // Holds a share of its own, so the listener can still be called after the host is destroyed.
    std::shared_ptr<game::NativeInbound> listener = peer_->listener;
    Heard heard;
    native_->CameraScan(heard.Callback());
    const std::int32_t id = peer_->IdOf("cameraScan", 0);
    host_->Destroy();
    driver_->Step(1);
    EXPECT_FALSE(game::Client::Ins());
    // The device still holds the listener and answers late, from its thread.
    std::thread device([&] {
        listener->onCallback(id, "{}");
        listener->onEvent("Config.Update", "{}");
    });
    device.join();
    // A count of zero before any step shows that the late calls were dropped on the device's
    // thread instead of being queued and ignored later.
    EXPECT_EQ(driver_->GetEngine().GetMainThreadQueue().GetPendingCount(), 0u);
    driver_->Step(2);
    EXPECT_TRUE(heard.texts.empty());
}

}  // namespace
}  // namespace platform_test
