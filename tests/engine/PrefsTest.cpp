/*
 * Checks that typed preferences kept in an SQLite file can be read back at once, reach the disk,
 * and are found by a later store on the same folder. Most tests open one store in an inner scope,
 * let it close, and open a second to see what was really written. Process kills and file size
 * limits are applied in forked children, which answer through a pipe or an exit status, so the
 * test process itself stays unaffected. Other cases cover damaged files, a simulated full disk and
 * the static facade, which must be bound to a store before its calls reach that store.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/storage/DiskFaults.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using engine::PreferenceStore;

namespace {

// A fresh data folder per test, removed afterwards.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        folder_ = fs::temp_directory_path() /
                  ("tubesort-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        // An earlier run that died may have left a folder under the same name, and its values
        // would leak into this test.
        fs::remove_all(folder_);
    }
    void TearDown() override {
        // The facade is given the address of a store local to a test, so the binding must not
        // carry over into the next test.
        PlayerPrefs::Bind(nullptr);
        fs::remove_all(folder_);
    }
    fs::path folder_;
};

using Stored = std::variant<int, float, std::string>;
struct Case {
    std::string key;
    Stored value;
};

// get_if yields null for the alternatives not held, so exactly one setter runs and the value is
// stored under its own type.
void Put(PreferenceStore& store, const Case& c) {
    if (auto* i = std::get_if<int>(&c.value)) store.SetInt(c.key, *i);
    if (auto* f = std::get_if<float>(&c.value)) store.SetFloat(c.key, *f);
    if (auto* s = std::get_if<std::string>(&c.value)) store.SetString(c.key, *s);
}

// The fallbacks -7 and "default" occur in none of the cases, so a getter that returned its
// fallback could not pass. A failed ASSERT leaves only this helper, and the caller goes on to the
// next case.
void ExpectHolds(const PreferenceStore& store, const Case& c) {
    SCOPED_TRACE("key \"" + c.key + "\"");
    ASSERT_TRUE(store.HasKey(c.key));
    if (auto* i = std::get_if<int>(&c.value)) {
        EXPECT_EQ(store.GetInt(c.key, -7), *i);
    }
    if (auto* f = std::get_if<float>(&c.value)) {
        float got = store.GetFloat(c.key, -7.0f);
        // NaN compares unequal even to itself, so it needs its own check.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(got, *f);
        }
    }
    if (auto* s = std::get_if<std::string>(&c.value)) {
        EXPECT_EQ(store.GetString(c.key, "default"), *s);
    }
}

const std::vector<Case>& AwkwardCases() {
    // Keys must stay distinct, because the reopened store's count is compared with the size of
    // this list. The explicit lengths 10 and 3 keep the characters after an embedded nul, which
    // would be cut off if the literal were read as a C string. 3.0f and "42" show that the stored
    // type is remembered and not guessed from how the value looks.
    static const std::vector<Case> cases = {
        {"GoldNum", 300},
        {"min", std::numeric_limits<int>::min()},
        {"max", std::numeric_limits<int>::max()},
        {"it's", 1},
        {"say \"hi\"", 2},
        {"x'); DROP TABLE prefs; --", 3},
        {"語言", std::string("中文")},
        {"emoji 🎱", std::string("🧪 tube")},
        {"", std::string("empty key")},
        {std::string("nul\0inside", 10), 4},
        {"value with nul", std::string("a\0b", 3)},
        {"empty value", std::string()},
        {"getMoney", 99.99f},
        {"negative zero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"whole float", 3.0f},
        {"numeric text", std::string("42")},
        {"long text", std::string(100000, 'q')},
    };
    return cases;
}

}  // namespace

TEST_F(PrefsTest, ValuesSurviveCloseAndReopen) {
    {
        PreferenceStore store(folder_);
        ASSERT_TRUE(store.IsPersistent());
        // Nothing is flushed by hand here, so closing the store at the end of the scope has to
        // write everything out.
        for (const Case& c : AwkwardCases()) Put(store, c);
    }
    PreferenceStore reopened(folder_);
    ASSERT_TRUE(reopened.IsPersistent());
    // A matching count shows that no two awkward keys were merged, for example by being cut at a
    // nul.
    EXPECT_EQ(reopened.Count(), AwkwardCases().size());
    for (const Case& c : AwkwardCases()) ExpectHolds(reopened, c);
    EXPECT_TRUE(fs::exists(folder_ / "prefs.sqlite3"));
}

TEST_F(PrefsTest, ANewTypeReplacesTheOldAndOtherTypesReadAsDefault) {
    {
        PreferenceStore store(folder_);
        // Each key is set twice with different types: k goes from int to string, f from float to
        // int, and s from string to float. Only the second type may remain.
        store.SetInt("k", 5);
        store.SetString("k", "five");
        store.SetFloat("f", 2.5f);
        store.SetInt("f", 2);
        store.SetString("s", "text");
        store.SetFloat("s", 1.5f);
    }
    PreferenceStore store(folder_);
    struct Read {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Defaults are -1 / -1.0 / "d"; a key answers only to the type it holds.
    const Read reads[] = {
        {"k", -1, -1.0f, "five"},
        {"f", 2, -1.0f, "d"},
        {"s", -1, 1.5f, "d"},
        {"missing", -1, -1.0f, "d"},
    };
    // Every key is read as all three types. For f that gives 2 as an int but the fallback -1.0 as
    // a float: the old 2.5 is gone and the int is not converted.
    for (const Read& r : reads) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(store.GetInt(r.key, -1), r.asInt);
        EXPECT_EQ(store.GetFloat(r.key, -1.0f), r.asFloat);
        EXPECT_EQ(store.GetString(r.key, "d"), r.asString);
    }
    // Six sets on three keys leave three entries, and reading "missing" did not create one.
    EXPECT_EQ(store.Count(), 3u);
}

TEST_F(PrefsTest, DeletesAreDurable) {
    {
        PreferenceStore store(folder_);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.DeleteKey("a");
        // Deleting an absent key must have no effect on the other entries.
        store.DeleteKey("never there");
    }
    {
        PreferenceStore store(folder_);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        store.DeleteAll();
        EXPECT_EQ(store.Count(), 0u);
        // Set after DeleteAll within the same run, so the two must reach the disk in that order.
        // The other way round, this value would be wiped as well.
        store.SetInt("after", 3);
    }
    PreferenceStore store(folder_);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("after"), 3);
    EXPECT_EQ(store.Count(), 1u);
}

// A set reaches the disk on the writer thread; once Flush has returned the
// process may die at any instant and the value is still there.
TEST_F(PrefsTest, AFlushedSetSurvivesTheProcessBeingKilledRightAfter) {
    fs::create_directories(folder_);
    // The pipe holds the parent back until Flush has returned in the child, so the kill cannot
    // come too early.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        // Opened after the fork because a child inherits only the thread that called fork, and the
        // store's writer thread has to live in this process.
        PreferenceStore store(folder_);
        store.SetInt("GoldNum", 1234);
        store.SetString("语言", "zh");
        char done = store.Flush() ? 1 : 0;
        (void)!::write(pipeFds[1], &done, 1);
        ::pause();  // killed here, with no chance to close the database
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char done = 0;
    // The parent has closed its own write end, so if the child dies early this read returns 0 and
    // the test fails instead of waiting forever.
    ASSERT_EQ(::read(pipeFds[0], &done, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    // Death by signal confirms that the child did not exit by itself, so the store's destructor
    // never ran and cannot have done the saving.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(done, 1) << "Flush said the values were not on disk";

    PreferenceStore store(folder_);
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("GoldNum"), 1234);
    EXPECT_EQ(store.GetString("语言"), "zh");
}

namespace {

// Files named "prefs.sqlite3.bad-..." in the folder.
std::vector<fs::path> SetAside(const fs::path& folder) {
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        if (entry.path().filename().string().rfind("prefs.sqlite3.bad-", 0) == 0)
            aside.push_back(entry.path());
    }
    return aside;
}

}  // namespace

// A real disk limit, made by capping the file size in a child process: the
// refused commit keeps the database and the values, says so once, and goes
// through with a later change once there is room.
TEST_F(PrefsTest, ACommitTheDiskRefusesKeepsTheValueAndIsTriedAgain) {
    // The size limit applies to a whole process, so a child takes it on and the test runner keeps
    // its own.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::LogCapture quiet;
        PreferenceStore store(folder_);
        store.SetString("name", "old");
        // _exit skips destructors and the fixture's TearDown, which would otherwise delete the
        // folder the parent still has to inspect. Each status names the step that failed.
        if (!store.Flush()) ::_exit(1);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered below. The hard limit stays as it was, so the process may
        // raise the soft one again later.
        const rlimit roomy = limit;
        limit.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // 1 MiB against a limit of 64 KiB, so this value cannot fit. SIGXFSZ is ignored above,
        // which makes an oversized write fail with an error instead of ending the process.
        const std::string big(1 << 20, 'x');
        store.SetString("name", big);
        // Small enough to fit by itself, but it is pending along with the big value and must
        // survive the refusal too.
        store.SetInt("coins", 5);
        if (store.Flush()) ::_exit(2);
        if (store.GetString("name") != big || store.GetInt("coins") != 5) ::_exit(3);
        if (quiet.Count("prefs: cannot commit") != 1) ::_exit(4);
        ::setrlimit(RLIMIT_FSIZE, &roomy);
        // The new change is what sets off another attempt, and the Flush after it must cover the
        // two older values as well.
        store.SetInt("later", 1);
        if (!store.Flush()) ::_exit(5);
        ::_exit(quiet.Count("prefs: cannot commit") == 1 ? 0 : 6);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: first flush failed, 2: refused flush reported success, 3: memory lost the "
           "values, 4: not logged once, 5: retry failed, 6: logged again";
    EXPECT_TRUE(SetAside(folder_).empty());
    PreferenceStore store(folder_);
    // The child left without closing its store, so this value comes from the commit that went
    // through after the limit was raised.
    EXPECT_EQ(store.GetString("name"), std::string(1 << 20, 'x'));
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_EQ(store.GetInt("later"), 1);
}

// A full disk, through the store's fault hook, while the game plays and while
// it starts: the database is never called damaged, every value set before or
// during the shortage is in memory, and all of it is on disk (and read by the
// next run) once there is room again.
TEST_F(PrefsTest, AFullDiskKeepsTheDatabaseAndEveryValue) {
    struct Shortage {
        const char* when;
        bool fullAtOpen;
    };
    for (const Shortage& s : {Shortage{"during play", false}, Shortage{"from the start", true}}) {
        SCOPED_TRACE(s.when);
        // Both rounds use the same folder, so the first round's values have to go before the
        // second begins.
        fs::remove_all(folder_);
        {
            PreferenceStore store(folder_);
            store.SetInt("GoldNum", 300);
            store.SetString("lang", "zh");
            ASSERT_TRUE(store.Flush());
        }
        engine::LogCapture log;
        {
            // In the second round the disk is already full while the store opens. It must still
            // read the 300 saved earlier and count as persistent.
            if (s.fullAtOpen) engine::DiskFaults::SetFull(true);
            PreferenceStore store(folder_);
            engine::DiskFaults::SetFull(true);
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_EQ(store.GetInt("GoldNum"), 300);
            // Five sets of one key while nothing can be written: memory must show the last, 305,
            // and that is also the value that must reach the disk.
            for (int gold = 301; gold <= 305; ++gold) store.SetInt("GoldNum", gold);
            store.DeleteKey("lang");
            store.SetFloat("volume", 0.5f);
            EXPECT_FALSE(store.Flush());
            EXPECT_EQ(store.GetInt("GoldNum"), 305);
            EXPECT_FALSE(store.HasKey("lang"));
            // Seven changes were made during the shortage, five sets of gold, a delete and a
            // float, but the failure is reported once and not per change.
            EXPECT_EQ(log.Count("prefs: cannot commit"), 1);
            engine::DiskFaults::SetFull(false);
            // Room again: the next change takes everything pending with it.
            store.SetInt("PlayNum", 1);
            EXPECT_TRUE(store.Flush());
            EXPECT_EQ(log.Count("prefs: cannot commit"), 1);
        }
        EXPECT_TRUE(SetAside(folder_).empty());
        EXPECT_FALSE(log.Contains("kept as"));
        PreferenceStore next(folder_);
        EXPECT_EQ(next.GetInt("GoldNum"), 305);
        // The delete was pending like the sets. Had it been lost, "zh" would be back in this run.
        EXPECT_FALSE(next.HasKey("lang"));
        EXPECT_EQ(next.GetFloat("volume"), 0.5f);
        EXPECT_EQ(next.GetInt("PlayNum"), 1);
    }
}

// A disk too full even to open the database (its shared-memory file cannot
// grow): the file is left alone for a later run, never set aside as damaged.
TEST_F(PrefsTest, ADatabaseTheDiskWillNotOpenIsLeftForTheNextRun) {
    {
        PreferenceStore store(folder_);
        store.SetInt("GoldNum", 300);
        ASSERT_TRUE(store.Flush());
    }
    // With no shared-memory file left over, the next open has to create one, and the child's size
    // limit gets in the way of that.
    ASSERT_FALSE(fs::exists(folder_ / "prefs.sqlite3-shm"));  // closed cleanly
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::LogCapture quiet;
        ::signal(SIGXFSZ, SIG_IGN);
        // Both the soft and the hard limit are 1024 bytes, since this child never needs the room
        // back.
        rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        {
            // The inner scope closes the store before the log is checked, so a message written
            // during closing is caught too.
            PreferenceStore store(folder_);
            store.SetInt("GoldNum", 1);  // kept for this run only
            if (store.GetInt("GoldNum") != 1) ::_exit(1);
        }
        ::_exit(quiet.Contains("kept as") ? 2 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the value was not kept in memory, 2: set aside";
    EXPECT_TRUE(SetAside(folder_).empty());
    PreferenceStore store(folder_);
    // The child's value of 1 lived in its memory only, so the 300 from before is still what the
    // file holds.
    EXPECT_EQ(store.GetInt("GoldNum"), 300);
}

TEST_F(PrefsTest, ADamagedDatabaseIsKeptAsideAndANewOneHoldsLaterSets) {
    struct Setup {
        const char* what;
        std::string fileContent;  // written as prefs.sqlite3
    };
    // The last content begins with the genuine 16-byte SQLite signature, nul included, but ends
    // after 16 + 50 = 66 bytes, short of the 100-byte header. Checking the signature alone would
    // accept it.
    const Setup setups[] = {
        {"garbage file", std::string(4096, 'x')},
        {"text file", "key=value\n"},
        {"truncated header", std::string("SQLite format 3\0", 16) + std::string(50, '\x01')},
    };
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.what);
        engine::LogCapture log;
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::path dbFile = folder_ / PreferenceStore::kFileName;
        // The temporary stream is closed at the end of this statement, so the whole content is in
        // the file before the store opens it.
        std::ofstream(dbFile, std::ios::binary) << s.fileContent;
        {
            PreferenceStore store(folder_);
            EXPECT_TRUE(store.IsPersistent());
            store.SetInt("GoldNum", 10);
            store.SetString("name", "x");
        }
        // The damaged file is kept byte for byte beside the new database.
        std::vector<fs::path> aside = SetAside(folder_);
        // Must stop the test on failure, because the lines below use aside[0].
        ASSERT_EQ(aside.size(), 1u);
        // Stamped like a set-aside save: local date and time.
        EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                     std::regex(R"(prefs\.sqlite3\.bad-\d{8}-\d{6})")))
            << aside[0];
        std::ifstream in(aside[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), s.fileContent);
        EXPECT_TRUE(log.Contains("kept as"));
        // What was set after the recovery survives a reopen.
        PreferenceStore reopened(folder_);
        EXPECT_TRUE(reopened.IsPersistent());
        EXPECT_EQ(reopened.GetInt("GoldNum"), 10);
        EXPECT_EQ(reopened.GetString("name"), "x");
    }
}

TEST_F(PrefsTest, AFolderThatIsAFileRunsInMemoryAndIsLeftAlone) {
    engine::LogCapture log;
    fs::remove_all(folder_);
    // Puts a regular file where the store expects its folder, so no database can be created there.
    std::ofstream(folder_) << "not a folder";
    auto before = fs::file_size(folder_);
    {
        PreferenceStore store(folder_);
        EXPECT_FALSE(store.IsPersistent());
        store.SetInt("GoldNum", 10);
        EXPECT_EQ(store.GetInt("GoldNum"), 10);
    }
    // An unchanged size shows that the store did not replace or write to the file in its way.
    EXPECT_EQ(fs::file_size(folder_), before);
    EXPECT_EQ(log.Count("values are kept in memory only"), 1);
    fs::remove(folder_);
}

TEST_F(PrefsTest, TheFacadeForwardsToTheBoundStore) {
    {
        PreferenceStore store(folder_);
        PlayerPrefs::Bind(&store);
        PlayerPrefs::SetInt("GoldNum", 7);
        PlayerPrefs::SetFloat("vol", 0.5f);
        PlayerPrefs::SetString("lang", "en");
        PlayerPrefs::Save();
        EXPECT_EQ(store.GetInt("GoldNum"), 7);
        PlayerPrefs::DeleteKey("lang");
        EXPECT_FALSE(store.HasKey("lang"));
        // Unbinds while the store still exists, because Bind was handed its address and the store
        // is destroyed at the end of this scope.
        PlayerPrefs::Bind(nullptr);
    }
    // Unbound: a run-long memory store, not the closed one.
    engine::LogCapture log;
    PlayerPrefs::SetInt("unbound", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("unbound"), 1);
    // GoldNum went to the store that has closed, so the memory store does not know it and returns
    // the fallback.
    EXPECT_EQ(PlayerPrefs::GetInt("GoldNum", -1), -1);

    PreferenceStore reopened(folder_);
    PlayerPrefs::Bind(&reopened);
    EXPECT_EQ(PlayerPrefs::GetInt("GoldNum"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("vol"), 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("lang"));
    // The value set while unbound stayed in the memory store and was not carried over on binding.
    EXPECT_FALSE(PlayerPrefs::HasKey("unbound"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("GoldNum"));
}
