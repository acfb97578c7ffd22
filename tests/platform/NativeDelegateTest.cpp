/*
 * Drives the callback registry directly, without a device behind it, to fix when callbacks and
 * event handlers run. Callbacks made by the fixture write their key and the JSON they receive into
 * one shared list, so a test checks both order and content. Answers given by id wait for the next
 * frame step, while events reach their handlers inside the call. The registry hangs on a component
 * of a scene object, and destroying that object silences it.
 */
#include "platform/NativeDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/driver/Driver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "framework/json/Json.h"

namespace platform_test {
namespace {

// Stands for a screen or the host: an engine object that can go.
struct Owner : engine::Component {};

using game::NativeCallback;
using game::NativeDelegate;
using yondo::JObject;
using yondo::JPtr;

class NativeDelegateTest : public ::testing::Test {
protected:
    NativeDelegateTest() : registry(driver.GetScene().Create("Host")->AddComponent<Owner>()) {}

    NativeCallback Record(int key) {
        return NativeCallback::Keyed(this, key, [this, key](JPtr<JObject> o) {
            heard.push_back(std::to_string(key) + " " + o->ToString());
        });
    }

    // Must stay declared before `registry`: members are initialised in this order, and the
    // registry's owner component comes from this driver's scene.
    engine::Driver driver;
    NativeDelegate registry;
    std::vector<std::string> heard;
};

TEST_F(NativeDelegateTest, CallbacksAreAnsweredOnceOneFrameLater) {
    EXPECT_EQ(registry.WrapCallback({}), -1);  // no callback: nothing kept
    EXPECT_TRUE(registry.cbList.empty());
    EXPECT_EQ(registry.cbID, 0);
    const std::int32_t first = registry.WrapCallback(Record(1));
    const std::int32_t second = registry.WrapCallback(Record(2));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    registry.OnCallback(second, R"({"Status":true})");
    registry.OnCallback(second, R"({"Status":false})");  // a second answer does nothing
    registry.OnCallback(99, "{}");                       // nor does an unknown id
    EXPECT_TRUE(heard.empty());
    driver.Step(1);
    EXPECT_EQ(heard, std::vector<std::string>{R"(2 {"Status":true})"});

    // Answered ids are gone for good: a new callback never gets one again.
    EXPECT_EQ(registry.WrapCallback(Record(3)), 3);
    // Callbacks 1 and 3 still wait; only 2 was answered and taken out.
    EXPECT_EQ(registry.cbList.size(), 2u);
}

TEST_F(NativeDelegateTest, PayloadsThatAreNotObjectsArriveEmpty) {
    for (const char* text : {"", "null", "[1,2]", "\"text\"", "{\"a\":", "42", "{}"}) {
        SCOPED_TRACE(text);
        heard.clear();
        registry.OnCallback(registry.WrapCallback(Record(0)), text);
        registry.RegisterEvent("E", Record(1));
        registry.OnEvent("E", text);
        // A freshly built callback with the same key matches the registered one. Without this
        // removal, the next payload would be heard twice under key 1.
        registry.RemoveEvent("E", Record(1));
        driver.Step(1);
        // The event ran inside OnEvent, so key 1 comes first although the answer for key 0 was
        // given earlier.
        EXPECT_EQ(heard, (std::vector<std::string>{"1 {}", "0 {}"}));
    }
}

TEST_F(NativeDelegateTest, EventsReachEveryHandlerAtOnce) {
    registry.RegisterEvent("IAP.Update", Record(1));
    registry.RegisterEvent("IAP.Update", Record(2));
    registry.OnEvent("IAP.Update", R"({"p":1})");
    registry.OnEvent("User.Logout", "{}");  // no handlers: dropped
    EXPECT_EQ(heard, (std::vector<std::string>{R"(1 {"p":1})", R"(2 {"p":1})"}));

    heard.clear();
    registry.RemoveEvent("IAP.Update", Record(1));
    registry.RemoveEvent("Unknown", Record(2));  // an unknown event: nothing happens
    registry.OnEvent("IAP.Update", "{}");
    EXPECT_EQ(heard, std::vector<std::string>{"2 {}"});
    registry.RemoveEvent("IAP.Update", Record(2));
    EXPECT_EQ(registry.evtList.count("IAP.Update"), 1u);  // the entry stays, empty
    EXPECT_EQ(registry.evtList.count("Unknown"), 0u);
}

TEST_F(NativeDelegateTest, AnswersAreDroppedOnceTheHostIsGone) {
    registry.OnCallback(registry.WrapCallback(Record(1)), "{}");
    engine::Ref<engine::GameObject> host = driver.GetScene().Find("Host");
    driver.GetScene().Destroy(host);
    // The first answer was already waiting for its frame when the host went; this one comes
    // afterwards. Both ids still leave the list.
    registry.OnCallback(registry.WrapCallback(Record(2)), "{}");
    driver.Step(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(registry.cbList.empty());
}

}  // namespace
}  // namespace platform_test
