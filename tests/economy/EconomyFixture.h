#pragma once
// The real client host on a headless engine with its own data folder and a manual
// clock eight hours east of UTC (so local midnight is not UTC midnight), for
// scenario tests of the economy. Stores can be read back from disk once the engine
// has gone: the preference database with a fresh store, the save as its file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/GameModules.h"
#include "client/Client.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "engine/app/Application.h"
#include "engine/driver/Driver.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "framework/json/Json.h"

namespace economy_test {

namespace fs = std::filesystem;

// 2026-03-10 23:59:30 local time at UTC+8.
constexpr double kEvening = 1773158370.0;
constexpr int kUtcOffset = 8 * 3600;

template <class T>
using JPtr = yondo::JPtr<T>;

class EconomyHost : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tubesort-economy-") + std::to_string(::getpid()) + "-" +
                           test->test_suite_name() + "-" + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = fs::temp_directory_path() / name;
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        fs::create_directories(root_ / "res");
        // A one-level catalogue; the packaged configuration.
        std::ofstream(root_ / "res/Data.json")
            << "{\"Level\":{\"Columes\":[\"ID\",\"Level\",\"BottleCount\",\"Row\",\"Column\","
               "\"LevelInfo\"],\"Values\":[[1,1,3,1,3,\"[[1,1,1,2],[2,2,2,1]]\"]]}}";
        fs::copy_file(fs::path(TUBESORT_ASSET_DIR) / "ClientConfig.txt",
                      root_ / "res/ClientConfig.txt");
    }
    void TearDown() override {
        Stop();
        engine::PlayerPrefs::Bind(nullptr);
        reader_.reset();
        fs::remove_all(root_);
    }

    // Starts an engine on the data folder and the host in it, and runs start-up.
    void Start(double unixSeconds = kEvening) {
        Launch(unixSeconds);
        ASSERT_TRUE(driver_->StepUntil([] { return game::Client::IsInited(); }, 10));
    }
    // The same up to the host's Init: the modules exist, none has started.
    void Launch(double unixSeconds = kEvening) {
        engine::DriverOptions options;
        options.dataDir = root_ / "data";
        options.assetDir = root_ / "res";
        options.clockStart = unixSeconds;
        options.utcOffsetSeconds = kUtcOffset;
        driver_ = std::make_unique<engine::Driver>(std::move(options));
        driver_->GetEngine().RegisterScene("Menu", [this](engine::Scene& scene) {
            host_ = game::Client::Create(scene, game::AddGameModules);
            host_->Init([](std::exception_ptr) {});
        });
        driver_->LoadScene("Menu");
    }
    // Ends the engine, closing its preference database.
    void Stop() {
        host_.Reset();
        driver_.reset();
    }

    game::GameModule& Game() { return *host_->GetModule<game::GameModule>(); }
    game::PlayerModule& Player() { return *host_->GetModule<game::PlayerModule>(); }
    engine::ManualClock& Clock() { return driver_->GetClock(); }
    void Seconds(double s) { driver_->StepSeconds(s); }
    // Moves the wall clock to a local time, keeping the offset.
    void SetLocal(int year, int month, int day, int hour, int minute, int second) {
        driver_->SetLocalTime({year, month, day, hour, minute, second});
    }

    // The preference database as the next run will find it (call after Stop).
    engine::PreferenceStore& StoredPrefs() {
        reader_ = std::make_unique<engine::PreferenceStore>(root_ / "data");
        engine::PlayerPrefs::Bind(reader_.get());
        return *reader_;
    }
    // The save file as written to disk, parsed; null when there is none.
    JPtr<yondo::JObject> SavedDocument() const {
        // Saves are written on the disk writer; wait for what was handed over.
        if (driver_) driver_->GetEngine().GetApplication().Flush();
        std::ifstream in(root_ / "data" / "SaveData", std::ios::binary);
        if (!in) return nullptr;
        std::stringstream text;
        text << in.rdbuf();
        return yondo::JObject::Parse(text.str());
    }
    // Forgets every store: the next Start is a fresh installation.
    void ClearData() {
        engine::PlayerPrefs::Bind(nullptr);
        reader_.reset();
        fs::remove_all(root_ / "data");
        fs::create_directories(root_ / "data");
    }
    void WriteSave(const std::string& text) {
        std::ofstream(root_ / "data" / "SaveData", std::ios::binary) << text;
    }

    fs::path root_;
    std::unique_ptr<engine::Driver> driver_;
    engine::Ref<game::Client> host_;
    std::unique_ptr<engine::PreferenceStore> reader_;
};

// Counts the triggers of one event while alive.
class EventCounter {
public:
    explicit EventCounter(const game::ClientEvent& evt) : evt_(evt) {
        evt_.Register(game::EventListener::Of(this, &EventCounter::On));
    }
    ~EventCounter() { evt_.Remove(game::EventListener::Of(this, &EventCounter::On)); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    int count = 0;

private:
    void On() { ++count; }
    const game::ClientEvent& evt_;
};

}  // namespace economy_test
