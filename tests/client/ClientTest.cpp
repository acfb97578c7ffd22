/*
 * Boots the game's host in a real engine, stepped by hand, and checks its life from start-up
 * through saving, pausing and restart to destruction. Loading the Menu scene runs Boot, which
 * creates the host, adds the game's modules and then the test's probes, and calls Init. The probes
 * write each call they get into a shared journal, so the tests can compare the exact order of
 * events. Saves go through the disk writer, so a test that reads the file after SaveData has to
 * call Flush first.
 */
#include "client/Client.h"

#include "app/GameModules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/CacheFile.h"
#include "client/EventModule.h"
#include "client/Utility.h"
#include "client/WordFilterModule.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "economy/ShopModule.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DiskFaults.h"
#include "engine/time/Clock.h"
#include "framework/json/JCollection.h"
#include "platform/AdsModule.h"
#include "platform/IAPModule.h"
#include "platform/NativeModule.h"
#include "puzzle/LevelModule.h"

namespace fs = std::filesystem;
using game::BaseModule;
using game::Client;
using game::JObject;
using game::JPtr;

namespace {

// A one-level catalogue.
const char* const kData =
    "{\"Level\":{\"Columes\":[\"ID\",\"Level\",\"BottleCount\",\"Row\",\"Column\","
    "\"LevelInfo\"],\"Values\":[[1,1,2,1,2,\"[[1],[1,1,1]]\"]]}}";

// What the probe modules saw, in order.
using Journal = std::vector<std::string>;

// A module that records its calls and answers as told.
class ProbeModule : public BaseModule {
public:
    // How Init ends: AtOnce calls the callback inside Init, Later stores it for the test to run,
    // Never drops it, and Throw leaves by an exception.
    enum class Answer { AtOnce, Later, Never, Throw };

    ProbeModule(std::string name, std::string key, Journal& journal, Answer answer = Answer::AtOnce)
        : name_(std::move(name)), key_(std::move(key)), journal_(journal), answer_(answer) {}

    // The journal entry and the event registration come before the answer, so a probe that stalls
    // or throws still shows that its Init was entered. Registering once per Init lets the restart
    // test find out whether an old listener is still being called.
    void Init(const game::JsonLiteDB&, const JPtr<JObject>& json,
              std::function<void()> cb) override {
        journal_.push_back(name_ + ".Init " + json->ToString());
        game::GameModule::EventOnTomorrow.Register(
            game::EventListener::Of(this, &ProbeModule::OnTomorrow));
        switch (answer_) {
            case Answer::AtOnce:
                cb();
                break;
            case Answer::Later:
                pending = std::move(cb);
                break;
            case Answer::Never:
                break;
            case Answer::Throw:
                throw std::runtime_error(name_ + " cannot start");
        }
    }
    void Ready() override { journal_.push_back(name_ + ".Ready"); }
    void Destroy() override { journal_.push_back(name_ + ".Destroy"); }
    std::string ToJsonKey() const override { return key_; }
    JPtr<JObject> ToJsonValue() const override {
        // A null value under a non-empty key is a case of its own, apart from the empty key that
        // other probes use.
        if (key_ == "ModNothing") return nullptr;
        JPtr<JObject> value = JObject::New();
        value->Set("by", yondo::JToken::Create(name_));
        return value;
    }
    void OnTomorrow() { journal_.push_back(name_ + ".OnTomorrow"); }

    // Filled only by an Init with Answer::Later. With the other answers it stays empty, and
    // calling an empty std::function throws.
    std::function<void()> pending;

private:
    std::string name_;
    std::string key_;
    // Refers to the fixture's journal, which must outlive the module because Destroy writes to it
    // as well. TearDown ensures this by resetting the driver while the fixture's members still
    // exist.
    Journal& journal_;
    Answer answer_;
};

// A module that asks its host for the frame tick and the pause call, and notes what
// it hears with the ExitTime Utility holds at that moment.
class HookedModule : public BaseModule {
public:
    explicit HookedModule(Journal& journal) : journal_(journal) {}

    // Both hooks capture this, so the module must stay alive for as long as the host may call
    // them. They are requested here, before Init, although the host runs them only after start-up.
    void OnAdded(Client& host) override {
        host.AddFrameTick([this](float) { ++ticks; });
        host.AddPauseHandler([this](bool paused) {
            journal_.push_back(std::string(paused ? "pause" : "resume") +
                               " exit=" + std::to_string(game::Utility::Ins()->ExitTime));
        });
    }
    void Init(const game::JsonLiteDB&, const JPtr<JObject>&, std::function<void()> cb) override {
        cb();
    }

    int ticks = 0;

private:
    Journal& journal_;
};

// Each test gets its own folder, named after the process id and the test, holding the resources a
// start needs. SetUp only registers the Menu scene; nothing boots until the test loads it, which
// leaves time to choose probes, replace resources or plant a save file.
class ClientTest : public ::testing::Test {
public:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("tubesort-client-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        fs::create_directories(root_ / "res");
        // The root folder is static state shared by the whole process, so a folder set by another
        // test has to be undone here.
        game::CacheFile::SetRootDir({});  // the application's data folder
        WriteResource("Data.json", kData);
        fs::copy_file(fs::path(TUBESORT_ASSET_DIR) / "ClientConfig.txt",
                      root_ / "res/ClientConfig.txt");
        WriteResource("WordFilter.txt", "alpha\r\nbeta");

        engine::DriverOptions options;
        options.dataDir = root_ / "data";
        options.assetDir = root_ / "res";
        driver_ = std::make_unique<engine::Driver>(std::move(options));
        engine_ = &driver_->GetEngine();
        clock_ = &driver_->GetClock();
        // The function runs for every load of Menu, including the one a restart causes, so host_,
        // lastProbe_ and lastHooked_ then point at the new objects.
        engine_->RegisterScene("Menu", [this](engine::Scene& scene) { Boot(scene); });
    }
    void TearDown() override {
        // The driver goes before the folder does, so that the engine and its writer are finished
        // with the files when they are deleted.
        driver_.reset();
        fs::remove_all(root_);
    }

    void WriteResource(const char* name, const std::string& text) {
        std::ofstream(root_ / "res" / name, std::ios::binary) << text;
    }
    // The start-up entry, with the probes joined after the game's own modules.
    void Boot(engine::Scene& scene) {
        host_ = Client::Create(scene, game::AddGameModules);
        ++boots_;
        for (auto& [name, key, answer] : probes_) {
            auto probe = std::make_unique<ProbeModule>(name, key, journal_, answer);
            // Taken before the move, since the host owns the probe afterwards. It names the last
            // probe added and is valid only while that host lives.
            lastProbe_ = probe.get();
            host_->AddModule(std::move(probe));
        }
        if (withHooks_) lastHooked_ = &host_->AddModule<HookedModule>(journal_);
        // Init comes last, so the probes and the hooked module already belong to the host when it
        // starts. done_ counts the completions, which lets tests tell a single call from none or a
        // repeated one.
        host_->Init([this](std::exception_ptr e) {
            ++done_;
            doneError_ = e;
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Step();
    }
    void Probe(std::string name, std::string key,
               ProbeModule::Answer answer = ProbeModule::Answer::AtOnce) {
        probes_.push_back({std::move(name), std::move(key), answer});
    }
    std::optional<std::string> SaveFile() const { return game::CacheFile::Read("SaveData"); }

    // A recipe rather than a module: the host owns the modules and loses them on restart, so Boot
    // builds new probes from these entries each time.
    struct ProbeSpec {
        std::string name;
        std::string key;
        ProbeModule::Answer answer;
    };

    fs::path root_;
    engine::ManualClock* clock_ = nullptr;
    std::unique_ptr<engine::Driver> driver_;
    engine::Engine* engine_ = nullptr;
    std::vector<ProbeSpec> probes_;
    // This reference turns false once its host has been destroyed, which the restart test relies
    // on.
    engine::Ref<Client> host_;
    ProbeModule* lastProbe_ = nullptr;
    bool withHooks_ = false;
    HookedModule* lastHooked_ = nullptr;
    Journal journal_;
    int boots_ = 0;
    int done_ = 0;
    std::exception_ptr doneError_;
};

TEST_F(ClientTest, FirstStartInitialisesEveryModuleWithAnEmptyDocumentAndWritesNothing) {
    Probe("a", "ModGame");
    Probe("b", "ModScan");
    engine::LogCapture log;
    engine_->LoadScene("Menu");
    // Loading the scene does not complete start-up by itself; the frames that follow do, and three
    // are enough when each module answers at once.
    EXPECT_FALSE(Client::IsInited());
    Frames(3);

    ASSERT_TRUE(Client::IsInited());
    EXPECT_EQ(done_, 1);
    EXPECT_FALSE(doneError_);
    // All Init calls come before the first Ready, so by then the other modules have been
    // initialised. The {} is the document handed over when no save exists.
    EXPECT_EQ(journal_, (Journal{"a.Init {}", "b.Init {}", "a.Ready", "b.Ready"}));
    EXPECT_FALSE(SaveFile().has_value());
    EXPECT_TRUE(log.Contains("客户端开始初始化"));
    EXPECT_TRUE(log.Contains("[客户端]初始化完成"));
    // The game's own modules come first, in their fixed order.
    ASSERT_EQ(host_->GetModules().size(), 11u);
    EXPECT_EQ(host_->GetModules()[0].get(), host_->GetModule<game::NativeModule>());
    EXPECT_EQ(host_->GetModules()[1].get(), host_->GetModule<game::EventModule>());
    EXPECT_EQ(host_->GetModules()[2].get(), host_->GetModule<game::AdsModule>());
    EXPECT_EQ(host_->GetModules()[3].get(), host_->GetModule<game::IAPModule>());
    EXPECT_EQ(host_->GetModules()[4].get(), host_->GetModule<game::WordFilterModule>());
    EXPECT_EQ(host_->GetModules()[5].get(), host_->GetModule<game::PlayerModule>());
    EXPECT_EQ(host_->GetModules()[6].get(), host_->GetModule<game::GameModule>());
    EXPECT_EQ(host_->GetModules()[7].get(), host_->GetModule<game::LevelModule>());
    EXPECT_EQ(host_->GetModules()[8].get(), host_->GetModule<game::ShopModule>());
    // The single level in kData gives MaxLevel 1. The word file separates its lines with a
    // carriage return and a line feed, and neither may remain on alpha.
    EXPECT_EQ(host_->GetModule<game::LevelModule>()->MaxLevel, 1);
    EXPECT_EQ(host_->GetModule<game::WordFilterModule>()->filterWords(),
              (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(host_->Config->Version, "0.1.0");
}

TEST_F(ClientTest, SaveDocumentHoldsKeyedModulesInCreationOrder) {
    Probe("game", "ModDailySign");
    Probe("player", "");             // an empty key saves nothing
    Probe("nothing", "ModNothing");  // a key without a value saves nothing
    Probe("lower", "modLower");      // a lower-case initial is kept
    Probe("scan", "ModScan");
    engine_->LoadScene("Menu");
    Frames(3);
    ASSERT_TRUE(Client::IsInited());
    host_->SaveData();
    ASSERT_TRUE(host_->Flush());  // written on the disk writer; Flush waits for it
    const std::string expected = SaveFile().value_or("");
    JPtr<JObject> saved = JObject::Parse(expected);
    ASSERT_TRUE(saved);
    // The game's own modules come before the probes; members follow creation order,
    // and the player module (an empty key) has none.
    EXPECT_EQ(saved->Keys(), (std::vector<std::string>{"ModGame", "ModLevel", "modShop",
                                                       "ModDailySign", "modLower", "ModScan"}));
    EXPECT_EQ(saved["ModDailySign"]->ToString(), "{\"by\":\"game\"}");
    EXPECT_EQ(saved["modLower"]->ToString(), "{\"by\":\"lower\"}");
    EXPECT_EQ(expected.find(' '), std::string::npos);  // compact text
    // The save lives in the application's data folder (--data-dir).
    EXPECT_TRUE(fs::is_regular_file(root_ / "data" / "SaveData"));

    // The next start hands every module the saved document.
    journal_.clear();
    host_->RestartGame();
    Frames(3);
    ASSERT_TRUE(Client::IsInited());
    // The restart first logs one Destroy for each of the five probes, at indexes 0 to 4. Index 5
    // is therefore the first Init, and it must carry the text of the file unchanged.
    EXPECT_EQ(journal_[5], "game.Init " + expected);
}

// A save the disk refuses is said once however many follow, and the host
// knows of it once the writer has reported; the first save that gets through
// again says so, and the file in place was the last good one all along.
TEST_F(ClientTest, ARefusedSaveIsSaidOnceUntilOneGetsThrough) {
    engine_->LoadScene("Menu");
    Frames(3);
    ASSERT_TRUE(Client::IsInited());
    host_->SaveData();
    ASSERT_TRUE(host_->Flush());
    const std::string good = SaveFile().value_or("");
    engine::LogCapture log;
    engine::DiskFaults::SetFull(true);
    // A frame follows each save so that the writer's report can reach the host. Four refused saves
    // must still leave one failure line in the log.
    for (int i = 0; i < 4; ++i) {
        host_->SaveData();
        Frames(1);
    }
    EXPECT_FALSE(host_->Flush());
    engine::DiskFaults::SetFull(false);
    // Giving the disk room again does not clear the error by itself; the host learns that writing
    // works only from a later save.
    EXPECT_TRUE(host_->GetLastSaveError());
    EXPECT_EQ(log.Count("saving failed"), 1);
    EXPECT_EQ(SaveFile().value_or(""), good);
    host_->SaveData();
    EXPECT_TRUE(host_->Flush());
    EXPECT_EQ(log.Count("saving failed"), 1);
    EXPECT_TRUE(log.Contains("saving works again"));
}

// A restart right after a save reads that save, even while the disk is slow
// to take it.
TEST_F(ClientTest, ARestartReadsTheSaveHandedOverJustBefore) {
    // GameModule saves under this key too. The probe is added later, and its value is the one
    // expected in the document.
    Probe("game", "ModGame");
    engine_->LoadScene("Menu");
    Frames(3);
    ASSERT_TRUE(Client::IsInited());
    // The delay makes it likely that the save is still on its way when the restart begins. There
    // is no Flush here on purpose: the restart itself has to wait for the write.
    engine::DiskFaults::SetSyncDelay(std::chrono::milliseconds(20));
    host_->SaveData();
    journal_.clear();
    host_->RestartGame();
    Frames(3);
    engine::DiskFaults::SetSyncDelay({});
    ASSERT_TRUE(Client::IsInited());
    std::string init;
    for (const std::string& line : journal_)
        if (line.rfind("game.Init ", 0) == 0) init = line;
    EXPECT_NE(init.find("\"ModGame\":{\"by\":\"game\"}"), std::string::npos) << init;
}

TEST_F(ClientTest, BackgroundSavesOnlyOnceStartUpHasFinished) {
    Probe("game", "ModDailySign", ProbeModule::Answer::Later);
    engine_->LoadScene("Menu");
    Frames(3);
    ASSERT_FALSE(Client::IsInited());
    // A pause during start-up must not save, because modules that have not answered yet may not
    // have loaded their state, and the document would be incomplete.
    engine_->SetPaused(true);
    engine_->SetPaused(false);
    EXPECT_FALSE(SaveFile().has_value());

    lastProbe_->pending();  // the module answers later
    EXPECT_TRUE(Client::IsInited());
    EXPECT_EQ(done_, 1);
    // Moving the clock separates the time of the pause from that of start-up, so a stamp taken too
    // early would not match.
    clock_->Advance(30);
    engine_->SetPaused(true);
    // The file is read without a Flush, so the save made on the way to the background has to be on
    // disk when SetPaused returns.
    EXPECT_NE(SaveFile().value_or("").find("\"ModDailySign\":{\"by\":\"game\"}"),
              std::string::npos);
    EXPECT_EQ(game::Utility::Ins()->ExitTime, clock_->NowUnix());
}

TEST_F(ClientTest, ModuleThatNeverCallsBackOrThrowsStopsStartUp) {
    for (auto answer : {ProbeModule::Answer::Never, ProbeModule::Answer::Throw}) {
        SCOPED_TRACE(static_cast<int>(answer));
        probes_.clear();
        journal_.clear();
        done_ = 0;
        Probe("first", "ModGame");
        Probe("stuck", "ModScan", answer);
        Probe("after", "modShop");
        engine::LogCapture log;
        engine_->LoadScene("Menu");
        Frames(10);
        EXPECT_FALSE(Client::IsInited());
        EXPECT_EQ(done_, 0);
        // The third probe gets no Init and none gets Ready: the modules start as a chain, and the
        // next one begins only when the one before has called back.
        EXPECT_EQ(journal_, (Journal{"first.Init {}", "stuck.Init {}"}));
        EXPECT_FALSE(log.Contains("[客户端]初始化完成"));
        if (answer == ProbeModule::Answer::Throw) {
            EXPECT_TRUE(log.Contains("stuck cannot start"));
        }
        // Removes the stalled host, and the frame lets that take effect, before the next round
        // loads the scene again. The Destroy entries this adds are cleared at the top of the loop.
        host_->Destroy();
        Frames(1);
    }
}

TEST_F(ClientTest, RestartMakesANewHostWhoseModulesListenAgain) {
    Probe("sign", "ModDailySign");
    engine_->LoadScene("Menu");
    Frames(3);
    // Keeps hold of the first host, because Boot overwrites host_ during the restart.
    engine::Ref<Client> first = host_;
    game::GameModule::EventOnTomorrow.Trigger();
    EXPECT_EQ(journal_.back(), "sign.OnTomorrow");

    journal_.clear();
    first->RestartGame();
    Frames(3);
    EXPECT_FALSE(first);  // the old host is gone
    ASSERT_TRUE(Client::IsInited());
    EXPECT_NE(Client::Ins(), first);
    EXPECT_EQ(boots_, 2);
    EXPECT_EQ(journal_, (Journal{"sign.Destroy", "sign.Init {}", "sign.Ready"}));
    // RestartGame does not save on its own. With no file written, the new probe's Init gets {}
    // again.
    EXPECT_FALSE(game::CacheFile::IsFileExist("SaveData"));

    journal_.clear();
    game::GameModule::EventOnTomorrow.Trigger();
    // Only the new module hears it: the old listener list went with the old host.
    EXPECT_EQ(journal_, (Journal{"sign.OnTomorrow"}));
}

TEST_F(ClientTest, ModulesGetTheFrameTickAndThePauseCallTheyAskForOnceStarted) {
    Probe("slow", "ModGame", ProbeModule::Answer::Later);
    withHooks_ = true;
    engine_->LoadScene("Menu");
    Frames(5);
    HookedModule* module = lastHooked_;
    ASSERT_FALSE(Client::IsInited());
    engine_->SetPaused(true);  // not started yet: neither hook runs
    engine_->SetPaused(false);
    EXPECT_EQ(module->ticks, 0);
    EXPECT_EQ(journal_, (Journal{"slow.Init {}"}));
    EXPECT_EQ(host_->GetModule<HookedModule>(), module);

    lastProbe_->pending();
    ASSERT_TRUE(Client::IsInited());
    journal_.clear();
    // Reset so that the pause line in the journal can show whether the hook ran before the host
    // wrote the stamp; an old value would hide the difference.
    game::Utility::Ins()->ExitTime = 0;
    Frames(3);
    EXPECT_EQ(module->ticks, 3);
    engine_->SetPaused(true);
    // Has to be read between the two calls, since the stamp is back at 0 after the resume.
    const std::int64_t stamp = game::Utility::Ins()->ExitTime;
    engine_->SetPaused(false);
    // The way out runs before the stamp. On the way back the advertising module,
    // earlier in the order, has taken the stamp (and cleared it) before this one.
    EXPECT_EQ(journal_, (Journal{"pause exit=0", "resume exit=0"}));
    EXPECT_NE(stamp, 0);
    EXPECT_EQ(game::Utility::Ins()->ExitTime, 0);
}

TEST_F(ClientTest, TimersTickTheLevelCountdownOnceStartedUp) {
    engine_->LoadScene("Menu");
    Frames(3);
    ASSERT_TRUE(Client::IsInited());
    game::LevelModule* level = host_->GetModule<game::LevelModule>();
    // The level is set running with 90 left, and one second of frames takes off 1. The tolerance
    // of 0.01 allows for rounding when the frame times are added up.
    level->IsLevelStart = true;
    level->LeftOverTime = 90;
    driver_->StepSeconds(1.0);
    EXPECT_NEAR(level->LeftOverTime, 89.0f, 0.01f);
    engine_->GetTime().timeScale = 0;  // a dialog stops the game's time
    // The same second of stepping now changes nothing, so the countdown follows the scaled game
    // time and not the clock.
    driver_->StepSeconds(1.0);
    EXPECT_NEAR(level->LeftOverTime, 89.0f, 0.01f);
}

TEST_F(ClientTest, EventsAreIgnoredWithoutALiveHost) {
    int heard = 0;
    auto listener = game::EventListener::Keyed(&heard, 0, [&](auto&, auto&) { ++heard; });
    game::GameModule::EventOnWin.Register(listener);  // no host yet: dropped
    engine_->LoadScene("Menu");
    Frames(3);
    // The listener registered before the host existed was not kept for it, so heard is still 0
    // after this trigger.
    game::GameModule::EventOnWin.Trigger();
    EXPECT_EQ(heard, 0);
    game::GameModule::EventOnWin.Register(listener);
    game::GameModule::EventOnWin.Trigger();
    EXPECT_EQ(heard, 1);
    // With the host gone, both Trigger and Remove must be harmless calls, and heard stays at 1.
    host_->Destroy();
    game::GameModule::EventOnWin.Trigger();
    game::GameModule::EventOnWin.Remove(listener);
    EXPECT_EQ(heard, 1);
}

TEST_F(ClientTest, GameEventsAreNumberedOneToFifteenInOrder) {
    using G = game::GameModule;
    const game::ClientEvent* events[] = {
        &G::EventOnRefreshRemoveAds,
        &G::EventOnReFreshVipState,
        &G::EventOnRefreshPropNum,
        &G::EventOnTomorrow,
        &G::EventOnWin,
        &G::EventOnLevelTitle,
        &G::EventOnRefreshCoinDiamond,
        &G::EventOnRefreshShopWallpaperItem,
        &G::EventRefreshShopBallItem,
        &G::EventRefreshShopBuretItem,
        &G::EventRefreshProp,
        &G::EventRefreshBallItem,
        &G::EventRefreshBuretItem,
        &G::EventRefreshWallpaperItem,
        &G::ReFreshGetMoney,
    };
    // Numbers start at 1 while the array starts at 0: events[0] has ID 1 and events[14] has ID 15.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(events[i]->ID(), i + 1);
}

TEST_F(ClientTest, CorruptSaveContinuesFromTheBackup) {
    Probe("game", "ModGame");
    game::CacheFile::Save("SaveData", std::string_view("{\"ModGame\":{\"coins\":5}}"));
    // The second save moves the first document into the backup, so the live file holds JSON cut
    // short while the backup is whole. Both are written before the scene loads, as start-up reads
    // them.
    game::CacheFile::Save("SaveData", std::string_view("{\"ModGame\":{\"coins\":"));
    engine::LogCapture log;
    engine_->LoadScene("Menu");
    Frames(3);
    ASSERT_TRUE(Client::IsInited());
    EXPECT_EQ(journal_.front(), "game.Init {\"ModGame\":{\"coins\":5}}");
    EXPECT_TRUE(log.Contains("continuing from the backup"));
}

TEST_F(ClientTest, UnreadableDataStopsStartUpWithAClearMessage) {
    // The texts go wrong at different depths: JSON cut short, an array where an object is
    // expected, and a number where the column names belong.
    const char* cases[] = {"{\"Level\":", "[1]", "{\"Level\":{\"Columes\":3}}"};
    for (const char* data : cases) {
        SCOPED_TRACE(data);
        probes_.clear();
        journal_.clear();
        Probe("game", "ModGame");
        // Replaces the file SetUp wrote, and must come before the load, since start-up reads it.
        WriteResource("Data.json", data);
        engine::LogCapture log;
        engine_->LoadScene("Menu");
        Frames(5);
        EXPECT_FALSE(Client::IsInited());
        // An empty journal means that start-up stopped before the first probe's Init. The Init
        // callback is not run either, so the reason is read from the host, and the engine is asked
        // to quit.
        EXPECT_TRUE(journal_.empty());
        EXPECT_EQ(done_, 0);
        EXPECT_NE(host_->GetStartupError().find("the game data \"Data\" cannot be read"),
                  std::string::npos);
        EXPECT_TRUE(log.Contains("cannot be read"));
        EXPECT_TRUE(engine_->IsQuitRequested());
        host_->Destroy();
        Frames(1);
    }
}

}  // namespace
