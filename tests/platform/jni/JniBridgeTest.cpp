// The bridge scenario of the scripted-peer tests, over JNI to a Java device side.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/ClientConfig.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "framework/json/Json.h"
#include "platform/BridgeHost.h"
#include "platform/jni/JavaVm.h"
#include "platform/jni/JniPeer.h"

namespace platform_test {
namespace {

using game::NativeCallback;
using game::NativeException;
using yondo::JObject;
using yondo::JPtr;

// Runs the game's native bridge against a Java device side in a real JVM and compares what each
// side saw. The game gets its own JniPeer at launch, while the fixture's second peer resets the
// Java side, reads its record of calls and waits for its threads. Answers travel from Java into
// the main loop's queue and reach the game's callbacks when the driver steps. A test therefore
// calls, waits for the answers to be queued, and then steps.
constexpr const char* kBridge = "com.tubesort.game.jnitest.JavaBridge";

struct Heard {
    std::vector<std::string> texts;
    // The callback holds `this`, so a Heard has to outlive the answers it is registered for.
    NativeCallback Callback() {
        return NativeCallback::Keyed(this, 0,
                                     [this](JPtr<JObject> o) { texts.push_back(o->ToString()); });
    }
};

class JniBridgeTest : public BridgeHost {
protected:
    void SetUp() override {
        ASSERT_NE(TestJavaVm(), nullptr) << "the JVM did not start";
        BridgeHost::SetUp();
        control_ = std::make_unique<game::JniPeer>(TestJavaVm());
        // The JVM serves the whole test process, so what an earlier test left in the Java class
        // would otherwise still be there.
        control_->CallStatic(kBridge, "reset", {});
    }
    void TearDown() override {
        // The host goes down first, so that calls it makes on the way out are cleared by the reset
        // as well.
        BridgeHost::TearDown();
        control_->CallStatic(kBridge, "reset", {});
    }
    void LaunchJava() {
        Launch([](engine::Engine&) { return std::make_unique<game::JniPeer>(TestJavaVm()); });
    }
    // Launch and let the device answer "init" from its thread.
    void StartJava() {
        // The order matters: once the answers are queued, stepping can finish the start-up, and
        // taking the calls last leaves an empty record for the test.
        LaunchJava();
        AwaitAnswers();
        ASSERT_TRUE(driver_->StepUntil([] { return game::Client::IsInited(); }, 10));
        TakeCalls();
    }
    // The calls the Java side saw since the last look, one a line.
    std::string TakeCalls() {
        // Reading also empties the record, so each look shows just what came after the one before.
        return std::get<std::string>(control_->CallStatic(kBridge, "takeCalls", {}));
    }
    // Until every answer the device has sent is in the main loop's queue.
    void AwaitAnswers() { control_->CallStatic(kBridge, "awaitAnswers", {}); }
    template <class F>
    static std::string Refusal(F call) {
        try {
            call();
        } catch (const NativeException& e) {
            return e.what();
        }
        // A text that matches no expected message, so a call that should have been refused shows
        // up plainly in the failure output.
        return "(went through)";
    }

    std::unique_ptr<game::JniPeer> control_;  // the test's own line to the Java side
};

TEST_F(JniBridgeTest, StartUpBootstrapsOverJniAndWaitsForTheAnswerFromAJavaThread) {
    LaunchJava();
    // The record is complete without stepping the driver, so these calls are made during the
    // launch itself. The order is part of the check: each getFunc asks for the name of the method
    // called next.
    EXPECT_EQ(TakeCalls(),
              "AppActivity.loadAll\n"
              "AppActivity.getV 2\n"
              "getFunc 0\n"
              "instance\n"
              "getV 3\n"
              "getFunc 1\n"
              "listenWith true\n"
              "getFunc 10\n"
              "start 1");
    AwaitAnswers();
    ASSERT_TRUE(driver_->StepUntil([] { return game::Client::IsInited(); }, 10));
    EXPECT_TRUE(host_->Config->SupportScan);
    EXPECT_EQ(native_->LoginData->ToString(), R"({"uid":"jvm"})");
}

TEST_F(JniBridgeTest, NamesAreAskedBeforeEveryCallAndMissingOnesStopTheCall) {
    StartJava();
    // Called twice to show that the name is not remembered: Java is asked for it again before the
    // second call.
    native_->Review();
    native_->Review();
    EXPECT_EQ(TakeCalls(), "getFunc 18\naskForReview\ngetFunc 18\naskForReview");

    EXPECT_EQ(Refusal([&] { native_->getFunc("rewind"); }), "NativeFunc rewind not found in dict");
    // An unknown name fails on the game's side, before Java is asked at all.
    EXPECT_EQ(TakeCalls(), "");
    // Two ways for a name to be missing, null for function 34 and empty text for 16; both must
    // stop the call.
    control_->CallStatic(kBridge, "rename", {std::int32_t{34}, std::monostate{}});
    control_->CallStatic(kBridge, "rename", {std::int32_t{16}, std::string()});
    EXPECT_EQ(Refusal([&] { native_->Vibrator(5, 1); }), "NativeFunc vibrator not found");
    EXPECT_EQ(Refusal([&] { native_->Quit(); }), "NativeFunc quit not found");
    EXPECT_EQ(TakeCalls(), "getFunc 34\ngetFunc 16");  // and neither method
}

TEST_F(JniBridgeTest, CallsArriveInJavaInTheirForms) {
    StartJava();
    Heard heard;
    struct Case {
        std::function<void()> call;
        const char* java;  // what the Java side saw, after its getFunc
    };
    // A JSON number reaches Java as a Double, so 3 shows as 3.0. The photo's bytes 1, 2 and 3 are
    // checked by their count and their sum of 6.
    const Case cases[] = {
        {[&] { native_->ReportEvent("level_win", JObject::Parse(R"({"level":3,"where":"win"})")); },
         "track level_win level=Double:3.0 where=String:win"},
        {[&] { native_->ReportEvent("open", nullptr); }, "track open"},
        {[&] { native_->LocalNotification("Coins", "Come back", 1767225600, true); },
         "remind Coins Come back 1767225600 true"},
        {[&] {
             native_->SavePhoto(heard.Callback(), "a.png", {1, 2, 3});
         },
         "keepPhoto 2 a.png 3 bytes, sum 6"},
        {[&] { EXPECT_TRUE(native_->IsVideoAdsReady("coins")); }, "hasVideo coins"},
        {[&] { EXPECT_FALSE(native_->IsVideoAdsReady("home")); }, "hasVideo home"},
        {[&] { EXPECT_EQ((*native_->GetDeviceInfo())["Model"]->OptString(), "jvm"); },
         "describeDevice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.java);
        c.call();
        const std::string calls = TakeCalls();
        // Cuts off the getFunc line. If there were no line break, npos + 1 wraps to 0 and the
        // whole text is compared.
        EXPECT_EQ(calls.substr(calls.find('\n') + 1), c.java);
    }
}

TEST_F(JniBridgeTest, AnAnswerFromAJavaThreadArrivesOneFrameLaterAndAnEventOnItsFrame) {
    StartJava();
    Heard answer;
    std::vector<std::string> prices;
    native_->RegisterEvent("IAP.Update", NativeCallback::Keyed(&prices, 0, [&](JPtr<JObject> o) {
                               prices.push_back((*o)["coins_1"]->OptString());
                           }));
    native_->CameraScan(answer.Callback());
    native_->UpdatePrice(JObject::Parse(R"({"coins_1":1})"));
    // Both answers come from Java threads, so without this wait the count below would depend on
    // timing.
    AwaitAnswers();
    EXPECT_EQ(driver_->GetEngine().GetMainThreadQueue().GetPendingCount(), 2u);
    EXPECT_TRUE(answer.texts.empty());  // nothing ran on the Java threads
    EXPECT_TRUE(prices.empty());
    driver_->Step(1);  // the frame that takes them: the event, not yet the answer
    // The escaped bytes are the euro sign in UTF-8, which shows that text beyond ASCII survives
    // the crossing.
    EXPECT_EQ(prices, std::vector<std::string>{"0,99 \xE2\x82\xAC"});
    EXPECT_TRUE(answer.texts.empty());
    driver_->Step(1);
    EXPECT_EQ(answer.texts, std::vector<std::string>{R"({"Status":true})"});
}

TEST_F(JniBridgeTest, AnAnswerGivenDuringTheCallWaitsForTheMainLoopToo) {
    StartJava();
    Heard answer;
    native_->CheckSubscription(JObject::Parse(R"({"sku":"vip"})"), answer.Callback());
    // The 2 at the end is the callback's number, following the 1 used at start-up. No wait for
    // Java threads is needed, as this answer is given inside the call.
    EXPECT_EQ(TakeCalls(), "getFunc 40\nsubscribed {\"sku\":\"vip\"} 2");
    EXPECT_TRUE(answer.texts.empty());
    driver_->Step(1);
    // Even an answer given on the calling thread takes two steps, the same as one from a Java
    // thread.
    EXPECT_TRUE(answer.texts.empty());
    driver_->Step(1);
    EXPECT_EQ(answer.texts, std::vector<std::string>{R"({"IsAvailable":true})"});
}

TEST_F(JniBridgeTest, AJavaExceptionInACallIsLoggedAndRefusedAndTheBridgeGoesOn) {
    StartJava();
    engine::LogCapture log;
    const std::string refusal = Refusal([&] { native_->Vibrator(5, 0); });
    EXPECT_NE(refusal.find("java.lang.IllegalArgumentException: amplitude must be between 1 and "
                           "255: 0"),
              std::string::npos)
        << refusal;
    EXPECT_TRUE(
        log.Contains("jni: com.tubesort.game.jnitest.JavaBridge.buzz: "
                     "java.lang.IllegalArgumentException"));
    native_->Vibrator(5, 1);
    // Java recorded the 0 before it threw, so the call did arrive; the second one shows that the
    // exception did not block the bridge.
    EXPECT_EQ(TakeCalls(), "getFunc 34\nbuzz 5 0\ngetFunc 34\nbuzz 5 1");
}

}  // namespace
}  // namespace platform_test
