#pragma once
// The real client host on a headless engine with the bridge as its only module,
// talking to a device the test chooses (a ScriptedPeer unless it says otherwise).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "TempDir.h"
#include "client/Client.h"
#include "engine/driver/Driver.h"
#include "engine/scene/Scene.h"
#include "platform/NativeModule.h"
#include "platform/ScriptedPeer.h"

namespace platform_test {

namespace fs = std::filesystem;

class BridgeHost : public ::testing::Test {
protected:
    using MakePeer = std::function<std::unique_ptr<game::NativePeer>(engine::Engine&)>;

    void SetUp() override {
        ASSERT_FALSE(root_.Path().empty());
        fs::create_directories(root_ / "res");
        fs::create_directories(root_ / "data");
        std::ofstream(root_ / "res/Data.json") << "{}";
        for (const char* file : {"ClientConfig.txt", "AESKey.txt"})
            fs::copy_file(fs::path(TUBESORT_ASSET_DIR) / file, root_ / "res" / file);
    }
    void TearDown() override { driver_.reset(); }

    // Starts the engine and the host; start-up then waits for the device's "init"
    // answer. Without `make` the device is a ScriptedPeer, reachable as peer_.
    void Launch(MakePeer make = {}) {
        engine::DriverOptions options;
        options.dataDir = root_ / "data";
        options.assetDir = root_ / "res";
        driver_ = std::make_unique<engine::Driver>(std::move(options));
        driver_->GetEngine().RegisterScene("Menu", [this, make](engine::Scene& scene) {
            host_ = game::Client::Create(scene, [this, make](game::Client& host) {
                std::unique_ptr<game::NativePeer> peer;
                if (make) {
                    peer = make(host.GetEngine());
                } else {
                    auto scripted = std::make_unique<ScriptedPeer>();
                    peer_ = scripted.get();
                    peer = std::move(scripted);
                }
                native_ = &host.AddModule<game::NativeModule>(std::move(peer));
            });
            host_->Init([](std::exception_ptr) {});
        });
        driver_->LoadScene("Menu");
        driver_->Step(3);
    }
    // Launch, answer "init" with `answer`, and step until start-up is done.
    void Start(const std::string& answer = "{}") {
        Launch();
        ASSERT_FALSE(peer_->CallsOf("init").empty());
        peer_->listener->onCallback(peer_->IdOf("init", 0), answer);
        ASSERT_TRUE(driver_->StepUntil([] { return game::Client::IsInited(); }, 10));
    }

    tubesort_test::TempDir root_{"tubesort-bridge"};
    std::unique_ptr<engine::Driver> driver_;
    engine::Ref<game::Client> host_;
    game::NativeModule* native_ = nullptr;
    ScriptedPeer* peer_ = nullptr;
};

}  // namespace platform_test
