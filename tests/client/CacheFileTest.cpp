#include "client/CacheFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/storage/DiskWriter.h"

namespace fs = std::filesystem;
using game::CacheFile;

namespace {

class CacheFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tubesort-cache-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        CacheFile::SetRootDir(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(CacheFileTest, ReadOfUnwrittenNameGivesNothing) {
    std::string content = "stale";
    EXPECT_FALSE(CacheFile::Read("SaveData", content));
    EXPECT_TRUE(content.empty());
    EXPECT_FALSE(CacheFile::Read("SaveData").has_value());
}

TEST_F(CacheFileTest, SaveCreatesMissingFoldersAndReadsBack) {
    ASSERT_TRUE(CacheFile::Save("a/b/SaveData", std::string_view("{\"k\":1}")));
    EXPECT_TRUE(CacheFile::IsDirExist("a/b"));
    EXPECT_EQ(CacheFile::Read("a/b/SaveData").value(), "{\"k\":1}");
}

TEST_F(CacheFileTest, ShorterTextReplacesLongerAndOldVersionBecomesBackup) {
    CacheFile::Save("SaveData", std::string_view("{\"long\":\"aaaaaaaaaaaaaaaa\"}"));
    EXPECT_FALSE(CacheFile::IsFileExist(CacheFile::BackupName("SaveData")));
    CacheFile::Save("SaveData", std::string_view("{}"));
    EXPECT_EQ(CacheFile::Read("SaveData").value(), "{}");
    EXPECT_EQ(CacheFile::Read(CacheFile::BackupName("SaveData")).value(),
              "{\"long\":\"aaaaaaaaaaaaaaaa\"}");
    // The backup is a file of its own, not a second name of the live one.
    CacheFile::Save("SaveData", std::string_view("{\"n\":3}"));
    EXPECT_EQ(CacheFile::Read(CacheFile::BackupName("SaveData")).value(), "{}");
    EXPECT_FALSE(CacheFile::IsFileExist("SaveData.tmp"));
}

TEST_F(CacheFileTest, BytesRoundTripAndByteOrderMarkIsDropped) {
    const std::uint8_t bytes[] = {0xEF, 0xBB, 0xBF, '{', '}'};
    CacheFile::Save("bom", std::span<const std::uint8_t>(bytes));
    EXPECT_EQ(CacheFile::Read("bom").value(), "{}");
}

TEST_F(CacheFileTest, DeleteFolderAndClear) {
    CacheFile::Save("x/one", std::string_view("1"));
    CacheFile::Save("two", std::string_view("2"));
    EXPECT_TRUE(CacheFile::DeleteDir("x"));
    EXPECT_FALSE(CacheFile::IsFileExist("x/one"));
    EXPECT_TRUE(CacheFile::DeleteFile("two"));
    EXPECT_FALSE(CacheFile::IsFileExist("two"));
    CacheFile::Save("three", std::string_view("3"));
    CacheFile::Clear();
    EXPECT_TRUE(fs::is_directory(dir_));
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(CacheFileTest, WriteIntoUnwritableFolderThrowsAndKeepsOldFile) {
    CacheFile::Save("SaveData", std::string_view("{\"good\":1}"));
    // A folder where the temporary file should go makes the write fail.
    fs::create_directories(dir_ / "SaveData.tmp");
    fs::create_directories(dir_ / "SaveData.tmp" / "x");
    EXPECT_THROW(CacheFile::Save("SaveData", std::string_view("{}")), fs::filesystem_error);
    EXPECT_EQ(CacheFile::Read("SaveData").value(), "{\"good\":1}");
}

// The save of generation n: its size varies so that a torn write would show.
std::string Document(long n) {
    std::string doc = "{\"n\":" + std::to_string(n) + ",\"pad\":\"";
    doc.append(static_cast<std::size_t>(4000 + (n * 7919) % 60000),
               static_cast<char>('a' + n % 26));
    doc += "\"}";
    return doc;
}

// A document that is exactly one of the generations written.
bool IsWrittenDocument(const std::string& text, long maxN) {
    if (text.rfind("{\"n\":", 0) != 0) return false;
    long n = std::strtol(text.c_str() + 5, nullptr, 10);
    return n >= 0 && n <= maxN && text == Document(n);
}

// A child plays the game's part as fast as it can: every generation sets a
// preference and hands a save to the disk writer, and every few it flushes and
// tells the parent which generation is now on disk. Killed at a random moment,
// it must leave the save and its backup each one whole generation, the
// preference database undamaged, and nothing older than the last flush.
TEST_F(CacheFileTest, SaveAndPreferencesSurviveKillAtAnyMoment) {
    constexpr int kKills = 200;
    constexpr long kPerChild = 1000000;  // generation numbers of child k start at k * this
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pauseUs(0, 40000);
    int kills = 0, badSaves = 0, badBackups = 0, badDatabases = 0, lostFlushes = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);

    for (int k = 0; k < kKills && std::chrono::steady_clock::now() < deadline; ++k) {
        int flushed[2];
        ASSERT_EQ(::pipe(flushed), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(flushed[0]);
            engine::LogCapture quiet;
            engine::DiskWriter writer;
            engine::PreferenceStore prefs(dir_, &writer);
            const fs::path save = CacheFile::FullPath("SaveData");
            for (long n = k * kPerChild;; ++n) {
                prefs.SetInt("generation", static_cast<int>(n));
                writer.Post([save, text = Document(n)] {
                    CacheFile::SaveAt(save, text);
                    return engine::DiskWriter::FollowUp{};
                });
                if (n % 4 == 3) {
                    prefs.Flush();
                    (void)!::write(flushed[1], &n, sizeof n);
                }
            }
        }
        ::close(flushed[1]);
        long lastFlushed = -1;
        ASSERT_EQ(::read(flushed[0], &lastFlushed, sizeof lastFlushed),
                  static_cast<ssize_t>(sizeof lastFlushed));
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ++kills;
        // Every generation the child reported had been flushed before it said so.
        for (long n; ::read(flushed[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);)
            lastFlushed = n;
        ::close(flushed[0]);

        const long maxN = (k + 1) * kPerChild;
        auto save = CacheFile::Read("SaveData");
        if (!save || !IsWrittenDocument(*save, maxN)) {
            ++badSaves;
        } else if (std::strtol(save->c_str() + 5, nullptr, 10) < lastFlushed) {
            ++lostFlushes;
        }
        auto backup = CacheFile::Read(CacheFile::BackupName("SaveData"));
        if (backup && !IsWrittenDocument(*backup, maxN)) ++badBackups;

        engine::LogCapture log;
        {
            engine::PreferenceStore prefs(dir_);
            if (!prefs.IsPersistent() || log.Contains("kept as")) ++badDatabases;
            if (prefs.GetInt("generation", -1) < lastFlushed) ++lostFlushes;
        }
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().find(".bad-") != std::string::npos) {
                ++badDatabases;
                fs::remove(entry.path());
            }
        }
    }
    RecordProperty("kills", kills);
    RecordProperty("bad_saves", badSaves);
    RecordProperty("bad_databases", badDatabases);
    std::printf("kills=%d bad_saves=%d bad_backups=%d bad_databases=%d lost_flushes=%d\n", kills,
                badSaves, badBackups, badDatabases, lostFlushes);
    EXPECT_GE(kills, 50);
    EXPECT_EQ(badSaves, 0);
    EXPECT_EQ(badBackups, 0);
    EXPECT_EQ(badDatabases, 0);
    EXPECT_EQ(lostFlushes, 0);
}

}  // namespace
