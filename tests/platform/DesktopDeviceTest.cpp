#include "platform/DesktopDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/json/Json.h"
#include "platform/BridgeHost.h"
#include "platform/NativeFuncs.h"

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
        names.insert(name);
    }
    EXPECT_EQ(names.size(), game::NativeFuncIds().size());
    for (int unassigned : {-1, 7, 8, 9, 49}) EXPECT_EQ(DesktopDevice::MethodName(unassigned), "");
}

class DesktopDeviceTest : public BridgeHost {
protected:
    void StartDesktop() {
        Launch([](engine::Engine& engine) {
            return std::make_unique<DesktopDevice>(
                engine, DesktopDevice::Options{std::chrono::milliseconds(30)});
        });
        ASSERT_TRUE(driver_->StepUntil([] { return game::Client::IsInited(); }, 20));
    }
    // Steps frames, in real time too, until `done` holds or two seconds have passed.
    bool StepUntilReal(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            driver_->Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    NativeCallback Record(std::vector<std::string>& into) {
        return NativeCallback::Keyed(&into, 0,
                                     [&into](JPtr<JObject> o) { into.push_back(o->ToString()); });
    }
};

TEST_F(DesktopDeviceTest, EveryCallGoesThroughAndDoesWhatADesktopCan) {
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
    EXPECT_FALSE(native_->IsVideoAdsReady("coins"));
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
    driver_->Step(2);

    EXPECT_EQ(opened, std::vector<std::string>{"https://tubesort.example/terms"});
    EXPECT_TRUE(log.Contains("device: vibrate 5 ms at amplitude 1: a short shake"));
    EXPECT_TRUE(log.Contains(
        "device: notification \"Tube Sort\" \"Your wheel is ready\" at 1767225600, every day"));
    EXPECT_TRUE(log.Contains("device: event level_start level=12 mode=\"daily\""));
    // The video is not there: its finish says so, and it never starts.
    EXPECT_TRUE(start.empty());
    EXPECT_EQ(finish, std::vector<std::string>{DesktopDevice::kNotAvailable});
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
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    driver_->Step(2);
    EXPECT_TRUE(scans.empty());
}

TEST_F(DesktopDeviceTest, CallsOfAnotherShapeAreRefused) {
    StartDesktop();
    DesktopDevice device(driver_->GetEngine());
    const std::string vibrate = DesktopDevice::MethodName(34);
    EXPECT_THROW(device.Call(game::NativeObject{1}, vibrate, {std::string("5")}),
                 game::NativeException);
    EXPECT_THROW(device.Call(game::NativeObject{5}, vibrate, {5, 1}), game::NativeException);
    EXPECT_THROW(device.CallStatic(DesktopDevice::kBridgeClass, "nothing", {}),
                 game::NativeException);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        device.CallStatic(DesktopDevice::kBridgeClass, "getFunc", {std::int32_t{8}})));
}

}  // namespace
}  // namespace platform_test
