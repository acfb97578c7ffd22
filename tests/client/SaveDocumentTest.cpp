/*
 * Checks how a saved game is loaded when its files are missing, damaged or replaced by a folder.
 * Load takes the main file if it holds a JSON object, otherwise the backup, otherwise an empty
 * document, and moves an unusable main file aside under a dated name. Each test points the static
 * root of CacheFile at its own temporary folder, puts files there, and only then calls Load. The
 * folder names contain the process ID, so parallel runs do not share files.
 */
#include "client/SaveDocument.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "client/CacheFile.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"

namespace fs = std::filesystem;
using game::CacheFile;
using game::SaveDocument;

namespace {

TEST(SaveDocumentTest, RecoversFromWhatIsLeft) {
    struct Case {
        const char* what;
        // No value means the file does not exist. That differs from a file without content, which
        // counts as damaged and is moved aside.
        std::optional<std::string> main;
        std::optional<std::string> backup;
        SaveDocument::Source source;
        const char* document;
        bool movedAside;
        const char* logged;  // a fragment of the log, or empty for a quiet start
    };
    using S = SaveDocument::Source;
    const Case cases[] = {
        {"first start", std::nullopt, std::nullopt, S::Empty, "{}", false, ""},
        {"good main file", "{\"ModGame\":{\"a\":1}}", "{\"ModGame\":{\"a\":0}}", S::Main,
         "{\"ModGame\":{\"a\":1}}", false, ""},
        {"torn main, good backup", "{\"ModGame\":{\"a\":", "{\"ModGame\":{\"a\":0}}", S::Backup,
         "{\"ModGame\":{\"a\":0}}", true, "continuing from the backup"},
        {"main is an array", "[1,2]", "{\"ModLevel\":{}}", S::Backup, "{\"ModLevel\":{}}", true,
         "not a JSON object"},
        {"empty main, no backup", "", std::nullopt, S::Empty, "{}", true, "starting a new game"},
        {"both unreadable", "garbage", "{", S::Empty, "{}", true, "does not parse either"},
        {"main missing, backup left", std::nullopt, "{\"ModScan\":{}}", S::Backup,
         "{\"ModScan\":{}}", false, "continuing from the backup"},
    };
    const fs::path dir =
        fs::temp_directory_path() / ("tubesort-savedoc-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        // Files moved aside or left as a backup by the previous case would otherwise still be
        // there.
        fs::remove_all(dir);
        fs::create_directories(dir);
        CacheFile::SetRootDir(dir);
        // The comma joins saving and moving into one statement, so the condition covers both.
        if (c.main)
            CacheFile::Save("x", std::string_view(*c.main)), CacheFile::Move("x", "SaveData");
        if (c.backup)
            CacheFile::Save("y", std::string_view(*c.backup)), CacheFile::Move("y", "SaveData.bak");
        // Created after the files are in place, so the check for a quiet start covers only what is
        // logged from Load onwards.
        engine::LogCapture log;

        SaveDocument loaded = SaveDocument::Load("SaveData");

        EXPECT_EQ(loaded.source, c.source) << c.what;
        // Stops the test here on a null document, because the next check dereferences it.
        ASSERT_TRUE(loaded.document) << c.what;
        EXPECT_EQ(loaded.document->ToString(), c.document) << c.what;
        // An empty name means that nothing was moved, as when the main file is good or was never
        // there.
        EXPECT_EQ(!loaded.movedTo.empty(), c.movedAside) << c.what;
        if (c.movedAside) {
            // The unreadable file is kept byte for byte, and the main name is free.
            EXPECT_EQ(CacheFile::Read(loaded.movedTo).value_or("<gone>"), *c.main) << c.what;
            // Searching backwards from position 0 can match only at the start, so this tests the
            // prefix.
            EXPECT_EQ(loaded.movedTo.rfind("SaveData.bad-", 0), 0u) << c.what;
            EXPECT_FALSE(CacheFile::IsFileExist("SaveData")) << c.what;
        }
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        } else {
            EXPECT_TRUE(log.GetLines().empty()) << c.what;
        }
    }
    fs::remove_all(dir);
}

TEST(SaveDocumentTest, AFolderInThePlaceOfTheSaveIsMovedAsideAndTheBackupUsed) {
    const fs::path dir =
        fs::temp_directory_path() / ("tubesort-savedir-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // A folder takes the name of the save, so the path exists but cannot be read as a file.
    fs::create_directories(dir / "SaveData");
    CacheFile::SetRootDir(dir);
    CacheFile::Save("y", std::string_view("{\"ModLevel\":{}}"));
    CacheFile::Move("y", "SaveData.bak");
    engine::LogCapture log;

    SaveDocument loaded = SaveDocument::Load("SaveData");

    EXPECT_EQ(loaded.source, SaveDocument::Source::Backup);
    EXPECT_EQ(loaded.document->ToString(), "{\"ModLevel\":{}}");
    // This must stop the test: joined with an empty name, the path below would be the root folder
    // itself and pass as a directory.
    ASSERT_FALSE(loaded.movedTo.empty());
    EXPECT_TRUE(fs::is_directory(dir / loaded.movedTo));
    EXPECT_FALSE(fs::exists(dir / "SaveData"));  // the next save can be written
    EXPECT_TRUE(log.Contains("cannot be read"));
    fs::remove_all(dir);
}

TEST(SaveDocumentTest, BadFileIsNamedAfterTheLocalTime) {
    engine::Driver driver;  // wall clock at 2026-01-01 00:00:00, UTC
    // The local time is set far from the UTC start so that the two cannot be confused. 4 July
    // 2026, 09:05:03 becomes 20260704-090503, with each part padded to two digits.
    driver.GetClock().SetLocal({2026, 7, 4, 9, 5, 3});
    const fs::path dir =
        fs::temp_directory_path() / ("tubesort-savedoc3-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    CacheFile::SetRootDir(dir);
    engine::LogCapture log;
    // The folder was not created beforehand; saving the first file creates it.
    CacheFile::Save("x", std::string_view("{"));
    CacheFile::Move("x", "SaveData");
    EXPECT_EQ(SaveDocument::Load("SaveData").movedTo, "SaveData.bad-20260704-090503");
    fs::remove_all(dir);
}

TEST(SaveDocumentTest, SecondBadFileInTheSameSecondGetsItsOwnName) {
    const fs::path dir =
        fs::temp_directory_path() / ("tubesort-savedoc2-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    CacheFile::SetRootDir(dir);
    engine::LogCapture log;
    CacheFile::Save("x", std::string_view("bad one"));
    CacheFile::Move("x", "SaveData");
    // This load also frees the main name, so that the second bad file can take its place.
    std::string first = SaveDocument::Load("SaveData").movedTo;
    CacheFile::Save("x", std::string_view("bad two"));
    CacheFile::Move("x", "SaveData");
    std::string second = SaveDocument::Load("SaveData").movedTo;
    // Both loads normally fall within one second, where the time alone would give the same name
    // twice.
    EXPECT_NE(first, second);
    // Reading both back shows that the second move did not overwrite the first file.
    EXPECT_EQ(CacheFile::Read(first).value_or(""), "bad one");
    EXPECT_EQ(CacheFile::Read(second).value_or(""), "bad two");
    fs::remove_all(dir);
}

}  // namespace
