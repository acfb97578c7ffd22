#pragma once
// The real client host on a headless engine with the modules the advert rules read
// (bridge, adverts, player, economy, levels), a scripted device, and a manual clock
// at UTC. The device's configuration comes with its "init" answer, as in the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "client/Client.h"
#include "client/EventModule.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "engine/driver/Driver.h"
#include "engine/scene/Scene.h"
#include "framework/security/PlayerPrefsAES.h"
#include "platform/AdsModule.h"
#include "platform/NativeModule.h"
#include "platform/ScriptedPeer.h"
#include "puzzle/LevelModule.h"

namespace platform_test {

// Monday 2026-03-09 08:00:00 UTC.
constexpr double kMondayMorning = 1773043200.0;

class AdsHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.Path().empty());
        std::filesystem::create_directories(root_ / "res");
        std::filesystem::create_directories(root_ / "data");
        std::ofstream(root_ / "res/Data.json")
            << "{\"Level\":{\"Columes\":[\"ID\",\"Level\",\"BottleCount\",\"Row\",\"Column\","
               "\"LevelInfo\"],\"Values\":[[1,1,3,1,3,\"[[1,1,1,2],[2,2,2,1]]\"]]}}";
        for (const char* file : {"ClientConfig.txt", "AESKey.txt"})
            std::filesystem::copy_file(std::filesystem::path(TUBESORT_ASSET_DIR) / file,
                                       root_ / "res" / file);
    }
    void TearDown() override { driver_.reset(); }

    // Starts the host and answers the device's "init" with `config` as the device's
    // configuration; start-up is then over.
    void Start(const std::string& config = "{}", double unixSeconds = kMondayMorning) {
        engine::DriverOptions options;
        options.dataDir = root_ / "data";
        options.assetDir = root_ / "res";
        options.clockStart = unixSeconds;
        driver_ = std::make_unique<engine::Driver>(std::move(options));
        driver_->GetEngine().RegisterScene("Menu", [this](engine::Scene& scene) {
            host_ = game::Client::Create(scene, [this](game::Client& host) {
                auto scripted = std::make_unique<ScriptedPeer>();
                peer_ = scripted.get();
                host.AddModule<game::NativeModule>(std::move(scripted));
                host.AddModule<game::EventModule>();
                ads_ = &host.AddModule<game::AdsModule>();
                player_ = &host.AddModule<game::PlayerModule>();
                game_ = &host.AddModule<game::GameModule>();
                level_ = &host.AddModule<game::LevelModule>();
                game_->LevelPlayNum = [this] { return level_->PlayNum; };
                if (configure_) configure_(host);
            });
            host_->Init([](std::exception_ptr) {});
        });
        driver_->LoadScene("Menu");
        driver_->Step(3);
        ASSERT_FALSE(peer_->CallsOf("init").empty());
        peer_->listener->onCallback(peer_->IdOf("init", 0), "{\"Config\":" + config + "}");
        ASSERT_TRUE(driver_->StepUntil([] { return game::Client::IsInited(); }, 10));
        ads_->SendStat = [this](std::string_view event, std::string_view key, int value) {
            stats_.push_back(std::string(event) + " " + std::string(key) + "=" +
                             std::to_string(value));
        };
        ads_->ShowTip = [this](const std::string& text) { tips_.push_back(text); };
    }

    // How often the device was asked to carry out `func`.
    std::size_t Calls(const std::string& func) const { return peer_->CallsOf(func).size(); }
    // The device answers the last call of `func` on the callback id in argument
    // `index`; the answer reaches its callback a few frames later.
    void Answer(const std::string& func, std::size_t index, const std::string& text) {
        peer_->listener->onCallback(peer_->IdOf(func, index), text);
        driver_->Step(3);
    }
    void SetResult(const std::string& func, game::NativeValue value) {
        peer_->results[ScriptedPeer::Name(func)] = std::move(value);
    }
    // The player is past the new-player protection for good.
    static void Veteran() { yondo::PlayerPrefsAES::SetBool("IsNewPlayer", false); }

    tubesort_test::TempDir root_{"tubesort-ads"};
    std::unique_ptr<engine::Driver> driver_;
    engine::Ref<game::Client> host_;
    ScriptedPeer* peer_ = nullptr;
    game::AdsModule* ads_ = nullptr;
    game::PlayerModule* player_ = nullptr;
    game::GameModule* game_ = nullptr;
    game::LevelModule* level_ = nullptr;
    // Runs once the modules are added, before start-up (a TV build, a fake platform).
    std::function<void(game::Client&)> configure_;
    std::vector<std::string> stats_;
    std::vector<std::string> tips_;
};

}  // namespace platform_test
