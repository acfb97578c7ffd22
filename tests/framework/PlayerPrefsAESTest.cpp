/*
 * Exercises the encrypted layer over the plain preference store, from typed writes to entries that
 * cannot be read back. A write through PlayerPrefsAES encrypts the value, encodes it as Base64 and
 * puts it under a digest of its name; a read goes the other way and yields the caller's default
 * when a step fails. The tests look at the same entry from both sides, through PlayerPrefsAES and
 * through PlayerPrefs. The bound store, the loaded key pair and the key folder are process-wide,
 * so a test has to leave them as the next one expects.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/security/AESKey.h"
#include "framework/security/Base64.h"
#include "framework/security/PlayerPrefsAES.h"

using engine::PlayerPrefs;
using namespace yondo;

namespace {

constexpr const char* kTestPair = "key=0123456789abcdef0123456789abcdef\niv=fedcba9876543210\n";

// An in-memory plain store and a known key pair for each test.
class PlayerPrefsAESTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = engine::PreferenceStore::CreateInMemory();
        PlayerPrefs::Bind(store_.get());
        ASSERT_TRUE(AESKey::Load("AESKey", kTestPair, KeyCipher::AES));
    }
    // The binding is a raw pointer into store_, which dies with the fixture, so it is cleared
    // first. Unloading keeps this test's key pair from leaking into the next test.
    void TearDown() override {
        PlayerPrefs::Bind(nullptr);
        AESKey::Unload("AESKey");
    }
    std::string Stored(const char* key) {
        return PlayerPrefs::GetString(PlayerPrefsAES::StoredName(key), "<none>");
    }
    std::unique_ptr<engine::PreferenceStore> store_;
};

}  // namespace

TEST_F(PlayerPrefsAESTest, TypedValuesRoundTrip) {
    PlayerPrefsAES::SetInt("playNum", 42);
    PlayerPrefsAES::SetInt("min", INT_MIN);
    PlayerPrefsAES::SetLong("stamp", 1700000000123LL);
    PlayerPrefsAES::SetFloat("getMoney", 99.99f);
    PlayerPrefsAES::SetDouble("ratio", 1.0 / 3.0);
    PlayerPrefsAES::SetBool("_isVibrate", true);
    PlayerPrefsAES::SetBool("isVip", false);
    PlayerPrefsAES::SetString("UDID", "5f0c-设备-🎱");

    EXPECT_EQ(PlayerPrefsAES::GetInt("playNum", 0), 42);
    EXPECT_EQ(PlayerPrefsAES::GetInt("min", 0), INT_MIN);
    EXPECT_EQ(PlayerPrefsAES::GetLong("stamp", 0), 1700000000123LL);
    // Exact equality is intended: the stored form must keep enough precision to give back the same
    // float and, below, the same double for 1/3, which has no finite binary form.
    EXPECT_EQ(PlayerPrefsAES::GetFloat("getMoney", 0), 99.99f);
    EXPECT_EQ(PlayerPrefsAES::GetDouble("ratio", 0), 1.0 / 3.0);
    EXPECT_TRUE(PlayerPrefsAES::GetBool("_isVibrate", false));
    EXPECT_FALSE(PlayerPrefsAES::GetBool("isVip", true));
    EXPECT_EQ(PlayerPrefsAES::GetString("UDID"), "5f0c-设备-🎱");
    // Overwriting replaces.
    PlayerPrefsAES::SetInt("playNum", 43);
    EXPECT_EQ(PlayerPrefsAES::GetInt("playNum", 0), 43);
}

TEST_F(PlayerPrefsAESTest, DefaultsApplyWhenAbsentOrUnparsable) {
    PlayerPrefsAES::SetString("name", "abc");
    PlayerPrefsAES::SetFloat("half", 3.5f);
    PlayerPrefsAES::SetLong("big", 3000000000LL);
    PlayerPrefsAES::SetInt("five", 5);
    PlayerPrefsAES::SetString("empty", "");
    struct Case {
        const char* what;
        bool ok;
    };
    // The reads run while this array is built, so a row holds only a verdict. An int read neither
    // truncates nor wraps: 3.5 and 3000000000 (above INT_MAX, 2147483647) both give the default
    // -1, while the long read of 3000000000 succeeds.
    const Case cases[] = {
        {"never written int", PlayerPrefsAES::GetInt("never", 9) == 9},
        {"never written string", PlayerPrefsAES::GetString("never", "opt") == "opt"},
        {"never written bool", PlayerPrefsAES::GetBool("never", true)},
        {"text as int", PlayerPrefsAES::GetInt("name", -1) == -1},
        {"text as float", PlayerPrefsAES::GetFloat("name", -1.0f) == -1.0f},
        {"3.5 as int", PlayerPrefsAES::GetInt("half", -1) == -1},
        {"3000000000 as int", PlayerPrefsAES::GetInt("big", -1) == -1},
        {"3000000000 as long", PlayerPrefsAES::GetLong("big", -1) == 3000000000LL},
        {"int as float", PlayerPrefsAES::GetFloat("five", -1.0f) == 5.0f},
        {"int as bool", PlayerPrefsAES::GetBool("five", true)},
        {"empty text is absent", PlayerPrefsAES::GetString("empty", "opt") == "opt"},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.ok) << c.what;
}

// The literal digest pins the naming scheme; a different scheme would leave values already saved
// on a device unreachable.
TEST_F(PlayerPrefsAESTest, StoresUnderAFixedDigestAndNeverInTheClear) {
    PlayerPrefsAES::SetFloat("getMoney", 12.5f);
    // The name is a plain digest of the key: the same on every run and device.
    EXPECT_EQ(PlayerPrefsAES::StoredName("getMoney"), "04831962cab141fdb092ae09c08381e9");
    EXPECT_TRUE(PlayerPrefs::HasKey("04831962cab141fdb092ae09c08381e9"));
    EXPECT_FALSE(PlayerPrefs::HasKey("getMoney"));
    EXPECT_EQ(store_->Count(), 1u);

    std::string stored = Stored("getMoney");
    EXPECT_EQ(stored.find("12.5"), std::string::npos);
    auto cipher = Base64::Decode(stored);
    ASSERT_TRUE(cipher);
    // Sixteen bytes is one AES block, enough for a value this short, and leaves no room for an iv
    // stored beside it.
    EXPECT_EQ(cipher->size(), 16u);

    EXPECT_TRUE(PlayerPrefsAES::HasKey("getMoney"));
    PlayerPrefsAES::DeleteKey("getMoney");
    EXPECT_FALSE(PlayerPrefsAES::HasKey("getMoney"));
    EXPECT_EQ(PlayerPrefsAES::GetFloat("getMoney", -1.0f), -1.0f);
}

// Two reads of the same bad entry must give a single warning, so the failure itself has to be
// remembered until the stored text changes.
TEST_F(PlayerPrefsAESTest, AnUnreadableStoredValueReadsAsAbsentWithOneWarning) {
    PlayerPrefsAES::SetString("lang", "zh-Hans");
    std::string good = Stored("lang");
    std::string lastBlockFlipped = good;
    // Seven bytes of text encrypt to one 16-byte block, or 24 Base64 characters ending in two '='.
    // Index 24 - 4 = 20 starts the last group, so changing it alters the final cipher byte yet
    // leaves valid Base64. Choosing between 'A' and 'B' guarantees a real change.
    lastBlockFlipped[good.size() - 4] = lastBlockFlipped[good.size() - 4] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string stored;
    };
    const Case cases[] = {
        {"not Base64", "%%%not base64%%%"},
        {"torn: half a block", good.substr(0, 12)},
        {"plain text set by hand", "zh-Hans"},
        {"garbled block", lastBlockFlipped},
    };
    const std::string name = PlayerPrefsAES::StoredName("lang");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        PlayerPrefs::SetString(name, c.stored);
        EXPECT_EQ(PlayerPrefsAES::GetString("lang", "en"), "en");
        EXPECT_EQ(PlayerPrefsAES::GetInt("lang", 3), 3);
        ASSERT_EQ(log.GetLines().size(), 1u);
        EXPECT_EQ(log.GetLines()[0].level, engine::LogLevel::Warning);
        EXPECT_TRUE(log.Contains("\"lang\""));
        EXPECT_FALSE(log.Contains(c.stored));
    }

    // A value of another type under the hashed name is simply not there.
    PlayerPrefs::SetInt(name, 5);
    EXPECT_EQ(PlayerPrefsAES::GetString("lang", "en"), "en");
}

TEST_F(PlayerPrefsAESTest, AChangedKeyReadsAsAbsentAndLogsNoSecrets) {
    PlayerPrefsAES::SetString("Password", "hunter2-secret");
    PlayerPrefsAES::SetInt("playNum", 1234);
    engine::LogCapture log;
    // The new pair replaces the loaded one without an Unload. Capture begins before this call so
    // that anything logged by loading is searched too.
    ASSERT_TRUE(AESKey::Load("AESKey", "key=ffffffffffffffffffffffffffffffff\niv=0000000000000000",
                             KeyCipher::AES));
    EXPECT_EQ(PlayerPrefsAES::GetString("Password", "none"), "none");
    EXPECT_EQ(PlayerPrefsAES::GetInt("playNum", 0), 0);
    EXPECT_EQ(log.Count("cannot be decrypted"), 2);
    for (const auto& line : log.GetLines()) {
        EXPECT_EQ(line.message.find("hunter2"), std::string::npos);
        EXPECT_EQ(line.message.find("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(line.message.find("fedcba"), std::string::npos);
    }
    // Writing under the new key works again.
    PlayerPrefsAES::SetInt("playNum", 7);
    EXPECT_EQ(PlayerPrefsAES::GetInt("playNum", 0), 7);
}

TEST_F(PlayerPrefsAESTest, WithoutAKeyNothingIsStored) {
    AESKey::Unload("AESKey");
    // The folder is also pointed at a path that should not exist, so that no key pair can be
    // picked up from disk after the Unload.
    AESKey::SetFolder(std::filesystem::temp_directory_path() / "tubesort-no-such-folder");
    engine::LogCapture log;
    PlayerPrefsAES::SetInt("playNum", 5);
    EXPECT_EQ(store_->Count(), 0u);
    EXPECT_EQ(PlayerPrefsAES::GetInt("playNum", 9), 9);
    EXPECT_TRUE(log.Contains("\"playNum\" not stored: no usable AESKey"));
    // TearDown does not reset the folder, so it is put back here; the checks above are EXPECTs,
    // which let execution reach this line even when they fail.
    AESKey::SetFolder(TUBESORT_ASSET_DIR);
}

TEST_F(PlayerPrefsAESTest, SpecialFloatsSurvive) {
    const float cases[] = {-0.0f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::max()};
    for (float value : cases) {
        PlayerPrefsAES::SetFloat("f", value);
        float back = PlayerPrefsAES::GetFloat("f", 1.0f);
        EXPECT_EQ(back, value);
        // -0.0f == 0.0f holds, so only the sign bit shows that negative zero kept its sign.
        EXPECT_EQ(std::signbit(back), std::signbit(value));
    }
    PlayerPrefsAES::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(PlayerPrefsAES::GetFloat("f", 1.0f)));
    // A double too large for a float reads as an infinity, not undefined behaviour.
    PlayerPrefsAES::SetDouble("d", 1e300);
    EXPECT_EQ(PlayerPrefsAES::GetFloat("d", 0.0f), std::numeric_limits<float>::infinity());
}

// Reads are served from memory once decrypted; every way the stored value can
// change after a read must show in the next one.
TEST_F(PlayerPrefsAESTest, AReadAfterAnyChangeSeesTheChange) {
    auto other = engine::PreferenceStore::CreateInMemory();
    struct Case {
        const char* what;
        std::function<void()> change;
        int expected;
    };
    const Case cases[] = {
        {"set again", [] { PlayerPrefsAES::SetInt("NowLevel", 8); }, 8},
        {"deleted", [] { PlayerPrefsAES::DeleteKey("NowLevel"); }, -1},
        {"stored text replaced in the plain store",
         [] {
             // The ciphertext of 9 is copied under the other name and must read as 9 there, so
             // encryption cannot depend on the name. The copy bypasses PlayerPrefsAES, whose
             // remembered 5 must not win.
             PlayerPrefsAES::SetInt("spare", 9);
             PlayerPrefs::SetString(PlayerPrefsAES::StoredName("NowLevel"),
                                    PlayerPrefs::GetString(PlayerPrefsAES::StoredName("spare")));
         },
         9},
        {"every value deleted", [] { PlayerPrefs::DeleteAll(); }, -1},
        {"another store bound",
         [&] {
             // Both stores end up with an entry of the same name, 3 in the other one and 5 in
             // store_. Reading 5 just before the final switch exposes a cache keyed by name alone,
             // which would return 5 where 3 is expected.
             PlayerPrefs::Bind(other.get());
             PlayerPrefsAES::SetInt("NowLevel", 3);
             PlayerPrefs::Bind(store_.get());
             PlayerPrefsAES::GetInt("NowLevel", -1);  // cached from this store again
             PlayerPrefs::Bind(other.get());
         },
         3},
        {"a new key pair",
         [] {
             ASSERT_TRUE(AESKey::Load("AESKey",
                                      "key=ffffffffffffffffffffffffffffffff\niv=0000000000000000",
                                      KeyCipher::AES));
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture quiet;
        // Rows may leave the other store bound or a different key loaded, so both are reset before
        // 5 is written and read.
        PlayerPrefs::Bind(store_.get());
        ASSERT_TRUE(AESKey::Load("AESKey", kTestPair, KeyCipher::AES));
        PlayerPrefsAES::SetInt("NowLevel", 5);
        EXPECT_EQ(PlayerPrefsAES::GetInt("NowLevel", -1), 5);
        EXPECT_EQ(PlayerPrefsAES::GetInt("NowLevel", -1), 5);  // from memory
        c.change();
        EXPECT_EQ(PlayerPrefsAES::GetInt("NowLevel", -1), c.expected);
        EXPECT_EQ(PlayerPrefsAES::GetString("NowLevel", "-1"), std::to_string(c.expected));
    }
    // The other store is destroyed when the test ends and must not stay bound.
    PlayerPrefs::Bind(store_.get());
}
