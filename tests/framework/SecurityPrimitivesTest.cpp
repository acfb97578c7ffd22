#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/security/AESUtil.h"
#include "framework/security/Base64.h"
#include "framework/security/DESUtil.h"
#include "framework/security/Deflate.h"
#include "framework/security/MD5Util.h"

using namespace yondo;

namespace {

Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

}  // namespace

TEST(SecurityMD5, KnownDigestsOfUtf8Text) {
    struct Case {
        std::string text;
        const char* hex;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"getMoney", "04831962cab141fdb092ae09c08381e9"},
        {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MD5Util::GetMD5(c.text), c.hex) << c.text;
        EXPECT_EQ(MD5Util::GetMD5(ToBytes(c.text)), c.hex) << c.text;
    }
}

TEST(SecurityMD5, DigestsCompareWithoutCase) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"0cc175b9c0f1b6a8", "0CC175B9C0F1B6A8", true},
        {"abc", "abd", false},
        {"abc", "abcd", false},
        {"", "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MD5Util::EqualIgnoreCase(c.a, c.b), c.equal) << c.a;
}

TEST(SecurityBase64, EncodesAndDecodesTheStandardVectors) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::Encode(std::string_view(c.plain)), c.encoded);
        auto decoded = Base64::Decode(c.encoded);
        ASSERT_TRUE(decoded) << c.encoded;
        EXPECT_EQ(ToText(*decoded), c.plain);
    }
    // Every byte value survives, including the ones that map to "+" and "/".
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
    EXPECT_EQ(Base64::Encode(FromHex("fbff")), "+/8=");
}

TEST(SecurityBase64, RejectsMalformedText) {
    const char* bad[] = {
        "Zg",        // not a whole quad
        "Zg=",       // short padding
        "Z===",      // padding too early
        "====",      // nothing but padding
        "Zg==Zg==",  // data after padding
        "Zm9v!",     // outside the alphabet
        "Zm9-",      // URL-safe alphabet is not this one
        "Zm9vY",     // dangling sextet
        "Zg==="      // too much padding
    };
    for (const char* text : bad) EXPECT_FALSE(Base64::Decode(text)) << text;
    // Line breaks, as a text asset may carry them, are not errors.
    auto wrapped = Base64::Decode("Zm9v\r\nYmFy\n");
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(ToText(*wrapped), "foobar");
}

TEST(SecurityAES, MatchesTheStandardCbcVector) {
    // NIST SP 800-38A, CBC-AES128, first two blocks.
    Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    Bytes cipher = FromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
    EXPECT_EQ(AESUtil::Encrypt(ByteView(plain), key, iv), cipher);
    EXPECT_EQ(AESUtil::Decrypt(ByteView(cipher), key, iv), plain);
}

TEST(SecurityAES, TextWithZeroPaddingMatchesKnownAnswers) {
    const std::string iv = "fedcba9876543210";
    const std::string key16 = "0123456789abcdef";
    const std::string key24 = "0123456789abcdefghijklmn";
    const std::string key32 = "0123456789abcdefghijklmnopqrstuv";
    struct Case {
        const std::string& key;
        std::string plain;
        const char* base64;
    };
    // Expected texts from an independent AES implementation over the zero-filled input.
    const Case cases[] = {
        {key16, "hello", "HtsO5gRwNQBua8vlXwDMMQ=="},
        {key16, "exactly16bytes!!", "eD+GI9OPnwB1+CipzeUeEg=="},  // whole block: no padding
        {key16, "exactly16bytes!!x", "eD+GI9OPnwB1+CipzeUeElrL1bhuIcIXKhuo7WhjEK8="},
        {key16, "语言zh", "rb55d8CFaHnLxu63JXdN7Q=="},
        {key24, "hello", "k0V3edShlLyLKrPLAUAZ/Q=="},
        {key24, "True", "VXiwi+5WYMrIZTdNdDustw=="},
        {key32, "hello", "NkanHBc2431zu6TV+0Jkyw=="},
        {key32, "exactly16bytes!!", "Cpdtkq6xMcQT7YMLVfI2Rw=="},
        {key16, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain + " / key of " + std::to_string(c.key.size()));
        EXPECT_EQ(AESUtil::Encrypt(c.plain, c.key, iv), c.base64);
        EXPECT_EQ(AESUtil::Decrypt(c.base64, c.key, iv), c.plain);
    }
}

TEST(SecurityAES, ZeroPaddingLosesTrailingZeroBytes) {
    const std::string key = "0123456789abcdef", iv = "fedcba9876543210";
    // "ab\0\0" and "ab" fill up to the same block, so they encrypt alike...
    auto withZeros = AESUtil::Encrypt(std::string("ab\0\0", 4), key, iv);
    EXPECT_EQ(withZeros, "oj+NJ3fUU6t+KwKFSGTh6g==");
    EXPECT_EQ(withZeros, AESUtil::Encrypt(std::string("ab"), key, iv));
    // ...and the text comes back without them; zeros inside are kept.
    EXPECT_EQ(AESUtil::Decrypt(*withZeros, key, iv), "ab");
    auto inner = AESUtil::Encrypt(std::string("a\0b", 3), key, iv);
    EXPECT_EQ(AESUtil::Decrypt(*inner, key, iv), std::string("a\0b", 3));
    // The byte form hands back the whole block, zeros and all.
    auto block = AESUtil::Decrypt(ByteView(*Base64::Decode(*withZeros)), AsBytes(key), AsBytes(iv));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 16u);
}

TEST(SecurityAES, FailsCleanlyOnBadSizesAndBadCiphertext) {
    const std::string key = "0123456789abcdef", iv = "fedcba9876543210";
    engine::LogCapture log;
    struct Case {
        const char* what;
        std::string key, iv, base64;
    };
    const Case cases[] = {
        {"15 byte key", key.substr(1), iv, "HtsO5gRwNQBua8vlXwDMMQ=="},
        {"17 byte key", key + "x", iv, "HtsO5gRwNQBua8vlXwDMMQ=="},
        {"8 byte iv", key, iv.substr(8), "HtsO5gRwNQBua8vlXwDMMQ=="},
        {"not base64", key, iv, "HtsO5gRw*QBua8vlXwDMMQ=="},
        {"part of a block", key, iv, "HtsO5gRwNQBua8vl"},
        {"wrong key gives non-UTF-8", "fedcba9876543210", iv, "rb55d8CFaHnLxu63JXdN7Q=="},
    };
    for (const Case& c : cases) EXPECT_FALSE(AESUtil::Decrypt(c.base64, c.key, c.iv)) << c.what;
    EXPECT_FALSE(AESUtil::Encrypt("hello", key.substr(1), iv));
    // Sizes are reported; the key bytes never are.
    EXPECT_TRUE(log.Contains("got 15 and 16"));
    for (const auto& line : log.GetLines())
        EXPECT_EQ(line.message.find("123456789"), std::string::npos);
}

TEST(SecurityUtf8, ValidatesEncodings) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"plain ascii", true},
        {"中文 🎱", true},
        {"\xC3", false},              // cut short
        {"\xC0\xAF", false},          // overlong "/"
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xFF", false},
        {"a\x80", false},  // stray continuation byte
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(SecurityDES, PkcsPaddedCbcMatchesKnownAnswers) {
    ASSERT_TRUE(DESUtil::IsAvailable());
    const std::string key = "8bytekey", iv = "initvec8";
    struct Case {
        std::string plain;
        const char* base64;
    };
    const Case cases[] = {
        {"", "hWSJ9UAHqPI="},  // a whole block of padding
        {"{}", "+6zdDp9CiGQ="},
        {"12345678", "GoSzWkvLcRgI+g2I0hFugQ=="},  // whole block: one more of padding
        {"{\"Version\":\"1.0\"}", "Gm9Knp5p9LTNsu8LklFHm31DTm3CFbv1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DESUtil::Encrypt(c.plain, key, iv), c.base64) << c.plain;
        EXPECT_EQ(DESUtil::Decrypt(c.base64, key, iv), c.plain) << c.plain;
    }
}

TEST(SecurityDES, RejectsBadPaddingAndSizes) {
    const std::string key = "8bytekey", iv = "initvec8";
    engine::LogCapture log;
    // A different key decrypts "{}" to a block whose last byte is not a valid pad
    // (checked for this pair); the other cases fail before decrypting.
    EXPECT_FALSE(DESUtil::Decrypt("+6zdDp9CiGQ=", "otherkey", iv));
    EXPECT_FALSE(DESUtil::Decrypt("+6zdDp9C", key, iv));  // six bytes: not a block
    EXPECT_FALSE(DESUtil::Decrypt("", key, iv));          // no block at all
    EXPECT_FALSE(DESUtil::Encrypt("x", "7bytes!", iv));
    EXPECT_FALSE(DESUtil::Encrypt("x", key, "16 bytes of iv!!"));
    EXPECT_TRUE(log.Contains("got 7 and 8"));
}

TEST(SecurityDeflate, RoundTripsRawStreams) {
    std::string json = "{\"P\":{\"appId\":\"tube\",\"events\":[";
    for (int i = 0; i < 200; ++i) json += "{\"type\":\"open\",\"time\":" + std::to_string(i) + "},";
    json += "{}]}}";
    Bytes noise;
    uint32_t x = 12345;
    for (int i = 0; i < 100000; ++i)
        noise.push_back(static_cast<uint8_t>((x = x * 1664525 + 1013904223) >> 24));
    const Bytes inputs[] = {Bytes(), ToBytes("a"), ToBytes(json), noise, Bytes(300000, 7)};
    for (const Bytes& input : inputs) {
        Bytes packed = Deflate::Compress(input).value();
        EXPECT_EQ(Deflate::Inflate(packed, input.size()), input) << input.size();
    }
    // Text known from the back end: "hello" deflated raw by another encoder.
    EXPECT_EQ(Deflate::Inflate(FromHex("cb48cdc9c90700"), 100), ToBytes("hello"));
}

TEST(SecurityDeflate, InflateIsBoundedAndRejectsDamage) {
    // 10 MB of zeros squeezes into about 10 KB: a bomb against a small limit.
    Bytes bomb = Deflate::Compress(Bytes(10 * 1024 * 1024, 0)).value();
    ASSERT_LT(bomb.size(), 20000u);
    EXPECT_FALSE(Deflate::Inflate(bomb, 1024 * 1024));
    EXPECT_FALSE(Deflate::Inflate(bomb, 10 * 1024 * 1024 - 1));
    EXPECT_EQ(Deflate::Inflate(bomb, 10 * 1024 * 1024)->size(), 10u * 1024 * 1024);

    Bytes packed =
        Deflate::Compress(ToBytes("the quick brown fox jumps over the lazy dog")).value();
    Bytes truncated(packed.begin(), packed.end() - 3);
    Bytes trailing = packed;
    trailing.push_back(0);
    Bytes zlibWrapped = FromHex("789ccb48cdc9c90700062c0215");  // "hello" with a zlib header
    const std::pair<const char*, Bytes> bad[] = {
        {"truncated", truncated},     {"bytes after the end", trailing},
        {"zlib header", zlibWrapped}, {"reserved block type", FromHex("07")},
        {"empty", Bytes()},
    };
    for (const auto& [what, stream] : bad) EXPECT_FALSE(Deflate::Inflate(stream, 1 << 20)) << what;
}
