/*
 * Checks how key and iv pairs are parsed from text, found by name and used by the default ciphers.
 * The first test feeds texts straight to AESKey::Parse, and the second runs the shipped files
 * through the same parser. The third points AESKey at a temporary folder and follows a pair
 * through first use, a refused replacement and a missing file. Pairs and folder sit behind static
 * calls, so that test unloads and restores them, and its steps depend on their order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "framework/security/AESKey.h"
#include "framework/security/AESUtil.h"
#include "framework/security/DESUtil.h"

namespace fs = std::filesystem;
using namespace yondo;

TEST(SecurityAESKey, ParsesTheKeyResourceFormat) {
    struct Case {
        const char* what;
        std::string text;
        KeyCipher cipher;
        const char* key;  // nullptr: must be rejected
        const char* iv;
        const char* error;
    };
    // A line splits at its first =, so the value "a=b c d e f g hi" keeps its own = and spaces and
    // counts 16 bytes. Lengths are in bytes: eleven Chinese characters of three bytes each make
    // 33. A repeated key is refused even when both values agree, and with both lines absent the
    // key is the one reported.
    const Case cases[] = {
        {"AES-128", "key=0123456789abcdef\niv=fedcba9876543210\n", KeyCipher::AES,
         "0123456789abcdef", "fedcba9876543210", ""},
        {"AES-192, iv first", "iv=fedcba9876543210\nkey=0123456789abcdefghijklmn", KeyCipher::AES,
         "0123456789abcdefghijklmn", "fedcba9876543210", ""},
        {"AES-256 with comments, BOM and CRLF",
         "\xEF\xBB\xBF# "
         "pair\r\n\r\nkey=0123456789abcdefghijklmnopqrstuv\r\niv=fedcba9876543210\r\n",
         KeyCipher::AES, "0123456789abcdefghijklmnopqrstuv", "fedcba9876543210", ""},
        {"value holding = and spaces", "key=a=b c d e f g hi\niv=0123456789abcdef", KeyCipher::AES,
         "a=b c d e f g hi", "0123456789abcdef", ""},
        {"UTF-8 key counts bytes",
         "key=钥匙钥匙钥匙钥匙钥匙钥\n"
         "iv=0123456789abcdef",
         KeyCipher::AES, nullptr, nullptr, "AES key is 33 bytes"},
        {"DES pair", "key=8bytekey\niv=initvec8", KeyCipher::DES, "8bytekey", "initvec8", ""},
        {"AES sizes for DES", "key=0123456789abcdef\niv=fedcba9876543210", KeyCipher::DES, nullptr,
         nullptr, "DES key is 16 bytes, must be 8"},
        {"DES sizes for AES", "key=8bytekey\niv=initvec8", KeyCipher::AES, nullptr, nullptr,
         "AES key is 8 bytes, must be 16, 24 or 32"},
        {"short iv", "key=0123456789abcdef\niv=short", KeyCipher::AES, nullptr, nullptr,
         "AES iv is 5 bytes, must be 16"},
        {"trailing space counts", "key=0123456789abcdef \niv=fedcba9876543210", KeyCipher::AES,
         nullptr, nullptr, "AES key is 17 bytes"},
        {"no iv", "key=0123456789abcdef\n", KeyCipher::AES, nullptr, nullptr, "no iv= line"},
        {"no key", "iv=0123456789abcdef\n", KeyCipher::AES, nullptr, nullptr, "no key= line"},
        {"empty", "", KeyCipher::AES, nullptr, nullptr, "no key= line"},
        {"given twice", "key=0123456789abcdef\nkey=0123456789abcdef\niv=fedcba9876543210",
         KeyCipher::AES, nullptr, nullptr, "key given twice"},
        {"bare secret line", "0123456789abcdef\niv=fedcba9876543210", KeyCipher::AES, nullptr,
         nullptr, "line 1: expected key=... or iv=..."},
        {"upper-case name", "KEY=0123456789abcdef\niv=fedcba9876543210", KeyCipher::AES, nullptr,
         nullptr, "line 1: expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyParseResult result = AESKey::Parse(c.text, c.cipher);
        if (c.key) {
            ASSERT_TRUE(result.pair) << result.error;
            EXPECT_EQ(result.pair->key, c.key);
            EXPECT_EQ(result.pair->iv, c.iv);
        } else {
            EXPECT_FALSE(result.pair);
            // The expected text is only a part of the message, so wording after it may change
            // without breaking the case.
            EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
            // Errors never quote the resource's contents.
            EXPECT_EQ(result.error.find("0123456789"), std::string::npos) << result.error;
            EXPECT_EQ(result.error.find("8bytekey"), std::string::npos) << result.error;
        }
    }
}

TEST(SecurityAESKey, TheShippedResourcesAreValidPairs) {
    struct Case {
        const char* name;
        KeyCipher cipher;
    };
    const Case cases[] = {{"AESKey", KeyCipher::AES}, {"ConfigKey", KeyCipher::DES}};
    for (const Case& c : cases) {
        fs::path file = fs::path(TUBESORT_ASSET_DIR) / (std::string(c.name) + ".txt");
        // Binary mode hands the parser the line ends exactly as they are stored.
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        KeyParseResult result = AESKey::Parse(text, c.cipher);
        EXPECT_TRUE(result.pair) << c.name << ": " << result.error;
        // Key("ConfigKey") in the next test names no cipher, so the name alone has to lead to the
        // right one.
        EXPECT_EQ(AESKey::CipherOf(c.name), c.cipher);
    }
}

TEST(SecurityAESKey, NamedPairsLoadOnFirstUseAndRejectionsKeepTheOldPair) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("tubesort-keys-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "AESKey.txt") << "key=0123456789abcdef\niv=fedcba9876543210\n";
    std::ofstream(folder / "ConfigKey.txt") << "key=8bytekey\niv=initvec8\n";
    // A pair loaded by an earlier test could still answer under these names, so both are dropped
    // before the folder changes.
    AESKey::Unload("AESKey");
    AESKey::Unload("ConfigKey");
    AESKey::SetFolder(folder);

    EXPECT_EQ(AESKey::Key(), "0123456789abcdef");
    EXPECT_EQ(AESKey::IV("AESKey"), "fedcba9876543210");
    EXPECT_EQ(AESKey::Key("ConfigKey"), "8bytekey");
    EXPECT_EQ(AESUtil::DefaultDecrypt(*AESUtil::DefaultEncrypt("hello")), "hello");
    // The known answer from the DES primitives test for the same key and iv, which shows that the
    // default calls use the ConfigKey pair.
    EXPECT_EQ(DESUtil::DefaultEncrypt("{}"), "+6zdDp9CiGQ=");
    EXPECT_EQ(DESUtil::DefaultDecrypt("+6zdDp9CiGQ="), "{}");

    // Captures from here on, so it covers both the refusal and the later missing file.
    engine::LogCapture log;
    EXPECT_FALSE(AESKey::Load("AESKey", "key=tooshort\niv=fedcba9876543210", KeyCipher::AES));
    EXPECT_TRUE(log.Contains("key resource \"AESKey\" rejected: AES key is 8 bytes"));
    EXPECT_FALSE(log.Contains("tooshort"));
    EXPECT_EQ(AESKey::Key(), "0123456789abcdef");

    // A name nobody loaded, and a missing file, give nothing rather than a guess.
    EXPECT_EQ(AESKey::Find("OtherKey"), nullptr);
    EXPECT_EQ(AESKey::Key("OtherKey"), "");
    // The loaded pair has to go first; while it is held, the missing file would not be noticed.
    AESKey::Unload("AESKey");
    fs::remove(folder / "AESKey.txt");
    EXPECT_EQ(AESKey::Find(), nullptr);
    EXPECT_TRUE(log.Contains("not found"));
    EXPECT_FALSE(AESUtil::DefaultEncrypt("hello"));

    // The checks above are EXPECTs, which do not leave the test when they fail, so this cleanup
    // still runs. Later tests then load from the shipped folder again.
    AESKey::Unload("AESKey");
    AESKey::Unload("ConfigKey");
    AESKey::SetFolder(TUBESORT_ASSET_DIR);
    fs::remove_all(folder);
}
