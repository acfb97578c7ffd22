// Device language from the locale, the stable device id, the data folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

namespace {

TEST(ApplicationTest, LanguageFromLocale) {
    // The Chinese rows fix how much a locale must say: a region such as TW or CN, or the script
    // tag Hant, settles traditional or simplified, while a bare "zh" stays plain Chinese. The
    // encoding after a dot and the modifier after an at sign must not change the answer, and C,
    // POSIX and the empty string name no language.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::Chinese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"fr_FR@euro", SystemLanguage::French},
        {"ja_JP", SystemLanguage::Japanese},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const auto& [locale, expected] : cases) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(Application::LanguageFromLocale(locale), expected);
    }
}

TEST(ApplicationTest, LocaleVariablesTakePrecedenceInPosixOrder) {
    ::setenv("LANG", "en_US.UTF-8", 1);
    ::setenv("LC_MESSAGES", "zh_TW.UTF-8", 1);
    ::unsetenv("LC_ALL");
    // LANG is set as well, so this shows LC_MESSAGES winning over it while LC_ALL is absent.
    EXPECT_EQ(Application::LocaleFromEnvironment(), "zh_TW.UTF-8");
    ::setenv("LC_ALL", "fr_FR", 1);
    // LC_ALL now outranks both of the other variables, which are still set.
    EXPECT_EQ(Application::LocaleFromEnvironment(), "fr_FR");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    EXPECT_EQ(Application::LocaleFromEnvironment(), "en_US.UTF-8");
}

TEST(ApplicationTest, DefaultDataDirFollowsXdg) {
    // Both values are copied into strings before the first setenv, because changing the
    // environment can invalidate the pointers getenv returned.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string saved = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(Application::DefaultDataDir(), std::filesystem::path("/srv/data/tubesort"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);  // not absolute: the XDG rules say ignore it
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Application::DefaultDataDir(),
              std::filesystem::path("/home/player/.local/share/tubesort"));
    ::setenv("HOME", savedHome.c_str(), 1);
    // The old pointer is only tested for null here and the text comes from the copy. A variable
    // that was absent is removed again, since setting it to an empty string would leave it
    // present.
    if (oldXdg) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

// GoogleTest builds a new fixture for each test, so each one starts with its own temporary folder
// and a data path inside it that does not exist yet.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp_ / "data";  // not made yet: some cases check the game makes it
    }
    tubesort_test::TempDir temp_{"tubesort-app"};
    std::filesystem::path dir;
};

// The inner block destroys the first engine before the second opens the same folder, so the
// matching id has to come from what was kept on disk.
TEST_F(DataFolderTest, DeviceIdIsMadeOnceAndKept) {
    std::string first;
    {
        EngineOptions options;
        options.dataDir = dir;
        Engine engine(std::move(options));
        first = engine.GetApplication().GetDeviceUniqueIdentifier();
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(engine.GetApplication().GetDeviceUniqueIdentifier(), first);
    }
    EngineOptions options;
    options.dataDir = dir;
    Engine again(std::move(options));
    EXPECT_EQ(again.GetApplication().GetDeviceUniqueIdentifier(), first);
}

TEST_F(DataFolderTest, DamagedDeviceIdFileIsReplaced) {
    // An output stream does not create missing folders, and SetUp leaves this one unmade.
    std::filesystem::create_directories(dir);
    // The unnamed stream closes at the end of the statement, so the bad text is in the file before
    // the engine starts.
    std::ofstream(dir / "device_id") << "not-an-id\n";
    EngineOptions options;
    options.dataDir = dir;
    Engine engine(std::move(options));
    const std::string id = engine.GetApplication().GetDeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // The file is read while the engine is still alive: the new id must be on disk once the getter
    // has returned it, not only after shutdown.
    std::ifstream in(dir / "device_id");
    std::string stored;
    std::getline(in, stored);
    EXPECT_EQ(stored, id);
}

TEST_F(DataFolderTest, PreferencesLiveInTheDataFolderAcrossRuns) {
    {
        EngineOptions options;
        options.dataDir = dir;
        Engine engine(std::move(options));
        // No save is asked for, so the value must reach the folder by the time this engine is
        // gone.
        PlayerPrefs::SetInt("coins", 250);
    }
    EngineOptions options;
    options.dataDir = dir;
    Engine engine(std::move(options));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 250);
    EXPECT_EQ(PlayerPrefs::Bound(), &engine.GetApplication().GetPreferences());
}

TEST_F(DataFolderTest, WithoutAFolderATemporaryOneIsUsedAndRemoved) {
    std::filesystem::path used;
    {
        Engine engine;
        // The path is copied out so it can still be checked after the engine's end.
        used = engine.GetApplication().GetPersistentDataPath();
        EXPECT_TRUE(std::filesystem::is_directory(used));
        EXPECT_TRUE(engine.GetApplication().IsDataDirUsable());
    }
    EXPECT_FALSE(std::filesystem::exists(used));
}

TEST(ApplicationTest, OpenUrlLogsTheUrlAndCallsTheHook) {
    Engine engine;
    std::string seen;
    // The view is copied into a string, because the text it points to need not outlive the call.
    engine.GetApplication().SetOpenUrlHook([&](std::string_view url) { seen = url; });
    LogCapture log;
    engine.GetApplication().OpenURL("https://example.org/terms");
    EXPECT_EQ(seen, "https://example.org/terms");
    EXPECT_EQ(log.Count("open url: https://example.org/terms"), 1);
}

}  // namespace

namespace {

TEST(ApplicationTest, NestedEnginesHandPreferencesBackToTheOuterOne) {
    Engine outer;
    PlayerPrefs::SetInt("where", 1);
    {
        Engine inner;
        // The same key goes to the inner engine's own store, which is why the outer one still
        // reads 1 afterwards.
        PlayerPrefs::SetInt("where", 2);
        EXPECT_EQ(Engine::Current(), &inner);
    }
    EXPECT_EQ(Engine::Current(), &outer);
    EXPECT_EQ(PlayerPrefs::Bound(), &outer.GetApplication().GetPreferences());
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
}

// Owning pointers let the engines end in the order they were made, which nested scopes cannot do.
// The older one goes first while the newer is current, and that must leave the newer one's
// bindings alone.
TEST(ApplicationTest, EnginesMayGoInAnyOrder) {
    auto first = std::make_unique<Engine>();
    auto second = std::make_unique<Engine>();
    first.reset();
    EXPECT_EQ(Engine::Current(), second.get());
    EXPECT_EQ(PlayerPrefs::Bound(), &second->GetApplication().GetPreferences());
    second.reset();
    // With the last engine gone both pointers are null; the one destroyed earlier must not come
    // back as the outer engine.
    EXPECT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(PlayerPrefs::Bound(), nullptr);
}

}  // namespace
