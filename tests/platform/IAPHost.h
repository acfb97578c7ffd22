#pragma once
// The client host with the modules purchases touch (bridge, events, purchases,
// player, economy) on a headless engine, the packaged "OfflineIAP" catalogue and
// the tip and waiting-dialog screens. The device is the desktop one with its
// simulated store, or a ScriptedPeer the test answers by hand; the back end is
// a ScriptedBackend unless the test gives none.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "client/Client.h"
#include "client/EventModule.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "engine/driver/Driver.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/json/Json.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/resources/JsonTemplateLoader.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/WaitingDialog.h"
#include "framework/widgets/WidgetComponents.h"
#include "platform/DesktopDevice.h"
#include "platform/IAPModule.h"
#include "platform/NativeModule.h"
#include "platform/ScriptedPeer.h"

namespace platform_test {

namespace fs = std::filesystem;
using yondo::JArray;
using yondo::JObject;
using yondo::JPtr;

// A back end whose answers the test sets; it counts what it was asked.
class ScriptedBackend : public game::IAPBackend {
public:
    struct Script {
        std::optional<std::string> list;       // "Order.GetList" answer text; none: null
        std::optional<std::string> order;      // "Order.CreateOrder"
        std::optional<std::string> payResult;  // "Order.GetPayResult", handed out once
        int listCalls = 0, orderCalls = 0, payResultCalls = 0;
    };
    explicit ScriptedBackend(std::shared_ptr<Script> script) : script_(std::move(script)) {}

    void GetList(std::function<void(JPtr<JArray>)> cb) override {
        ++script_->listCalls;
        cb(script_->list ? JArray::OptParse(*script_->list) : nullptr);
    }
    void CreateOrder(std::int32_t, std::int32_t, const std::string&,
                     std::function<void(JPtr<JObject>)> cb) override {
        ++script_->orderCalls;
        cb(script_->order ? JObject::OptParse(*script_->order) : nullptr);
    }
    void GetPayResult(std::function<void(JPtr<JArray>)> cb) override {
        ++script_->payResultCalls;
        std::optional<std::string> text = std::move(script_->payResult);
        script_->payResult.reset();
        cb(text ? JArray::OptParse(*text) : nullptr);
    }

private:
    std::shared_ptr<Script> script_;
};

// The wallet and flags a purchase may change.
struct Wallet {
    int coins, undo, shuffle, magic, bottles, pot;
    bool vip, noAds, newPlayerPack, limitedOffer;
    bool operator==(const Wallet&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Wallet& w) {
    return out << "coins " << w.coins << " undo " << w.undo << " shuffle " << w.shuffle << " magic "
               << w.magic << " bottles " << w.bottles << " pot " << w.pot << " vip " << w.vip
               << " noAds " << w.noAds << " newPlayerPack " << w.newPlayerPack << " limitedOffer "
               << w.limitedOffer;
}

class IAPHost : public ::testing::Test {
protected:
    enum class Device { Desktop, Scripted };

    void SetUp() override {
        ASSERT_FALSE(root_.Path().empty());
        const fs::path assets(TUBESORT_ASSET_DIR);
        for (const char* dir : {"res/en/UI", "res/Widgets", "data"})
            fs::create_directories(root_ / dir);
        std::ofstream(root_ / "res/Data.json") << "{}";
        for (const char* file :
             {"ClientConfig.txt", "AESKey.txt", "OfflineIAP.json", "Widgets/ModTip.json",
              "en/UI/CommonTip.json", "en/UI/WaitingDialog.json"})
            fs::copy_file(assets / file, root_ / "res" / file);
        yondo::JsonTemplateLoader::Register();
        yondo::Localization::SetLanguage(yondo::LanguageEnum::en);
    }
    void TearDown() override { Stop(); }

    // Starts the host and waits for start-up. With `backend` false the module
    // has no back end at all.
    void Start(Device device = Device::Desktop, bool backend = true) {
        engine::DriverOptions options;
        options.dataDir = root_ / "data";
        options.assetDir = root_ / "res";
        driver_ = std::make_unique<engine::Driver>(std::move(options));
        driver_->GetEngine().RegisterScene("Menu", [this, device, backend](engine::Scene& scene) {
            host_ = game::Client::Create(scene, [this, device, backend](game::Client& host) {
                std::unique_ptr<game::NativePeer> peer;
                if (device == Device::Scripted) {
                    auto scripted = std::make_unique<ScriptedPeer>();
                    peer_ = scripted.get();
                    peer = std::move(scripted);
                } else {
                    auto desktop = std::make_unique<game::DesktopDevice>(host.GetEngine());
                    desktop_ = desktop.get();
                    peer = std::move(desktop);
                }
                host.AddModule<game::NativeModule>(std::move(peer));
                host.AddModule<game::EventModule>();
                if (backend) {
                    iap_ = &host.AddModule<game::IAPModule>(
                        std::make_unique<ScriptedBackend>(backend_));
                } else {
                    iap_ = &host.AddModule<game::IAPModule>();
                }
                host.AddModule<game::PlayerModule>();
                host.AddModule<game::GameModule>();
            });
            host_->Init([](std::exception_ptr) {});
            yondo::ui::CreateMenuRoots(scene);
        });
        driver_->LoadScene("Menu");
        driver_->Step(3);
        if (device == Device::Scripted) {
            ASSERT_FALSE(peer_->CallsOf("init").empty());
            peer_->listener->onCallback(peer_->IdOf("init", 0), "{}");
        }
        ASSERT_TRUE(StepUntilReal([] { return game::Client::IsInited(); }));
        driver_->Step(2);
        iap_->StatEvent = [this](const std::string& name) { stats_.push_back(name); };
    }
    void Stop() {
        host_.Reset();
        driver_.reset();
        desktop_ = nullptr;
        peer_ = nullptr;
        iap_ = nullptr;
    }

    // Steps frames, in real time too, until `done` holds or three seconds passed.
    bool StepUntilReal(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            driver_->Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Lets answers already on their way arrive.
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            driver_->Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    game::IAPModule& Iap() { return *iap_; }
    game::GameModule& Game() { return *host_->GetModule<game::GameModule>(); }
    game::PlayerModule& Player() { return *host_->GetModule<game::PlayerModule>(); }
    game::SimulatedStore& Store() { return desktop_->Store(); }
    game::IAPProduct& Product(int id) { return *Iap().Products.at(id); }

    // The text of the tip on screen, or empty.
    static std::string TipText() {
        engine::Ref<yondo::ui::CommonTip> tip = yondo::ui::CommonTip::Ins();
        if (!tip || !tip->GetGameObject().IsActiveInHierarchy()) return {};
        return tip->Content->GetText();
    }
    // Tips are compared through T: no dictionary is loaded (it would stay loaded for
    // the other tests of the process), so a tip reads as its key.
    static std::string T(const char* key) { return yondo::LocalizedUtil::T(key); }

    Wallet Held() {
        game::GameModule& g = Game();
        return {g.PlayerGold(),           g.PropRevokeNum(), g.PropTransNum(),
                g.PropMagicNum(),         g.PropBottleNum(), g.AddBankMoneyNum(),
                Player().IsVip(),         g.IsNoADS,         g.IsBuyNewPlayReward(),
                g.IsTimeLimitRewardShow()};
    }

    tubesort_test::TempDir root_{"tubesort-iap"};
    std::shared_ptr<ScriptedBackend::Script> backend_ = std::make_shared<ScriptedBackend::Script>();
    std::unique_ptr<engine::Driver> driver_;
    engine::Ref<game::Client> host_;
    game::DesktopDevice* desktop_ = nullptr;
    ScriptedPeer* peer_ = nullptr;
    game::IAPModule* iap_ = nullptr;
    std::vector<std::string> stats_;
};

}  // namespace platform_test
