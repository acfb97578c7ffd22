#pragma once

// Named key resources: a key and an IV read from a packaged text file at start.
// "AESKey" is the pair of the encrypted preferences (AES: key 16, 24 or 32
// bytes, IV 16); "ConfigKey" the pair of the packaged configuration (DES: 8 and
// 8). Every build that must read existing data keeps the same pairs.
//
// File format (UTF-8, one entry per line, a BOM and "\r\n" endings tolerated):
//
//     # comment
//     key=<the key text>
//     iv=<the IV text>
//
// The value is everything after the first "=" up to the end of the line,
// spaces included; the bytes used are the value's UTF-8 bytes. Blank lines and
// lines starting with "#" are skipped; anything else is an error.
//
// Nothing here logs a key or an IV: errors name the resource, the entry and
// sizes only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace yondo {

enum class KeyCipher { AES, DES };

struct KeyPair {
    std::string key;
    std::string iv;
};

struct KeyParseResult {
    std::optional<KeyPair> pair;
    std::string error;  // empty when pair is set
};

class AESKey {
public:
    static constexpr std::string_view kDefaultName = "AESKey";
    static constexpr std::string_view kConfigName = "ConfigKey";

    // Loading
    // Checks a resource's text for the cipher's sizes.
    static KeyParseResult Parse(std::string_view text, KeyCipher cipher);
    // Parses and keeps the pair under name, replacing an earlier one. On
    // failure logs one line and keeps whatever was there.
    static bool Load(std::string_view name, std::string_view text, KeyCipher cipher);
    static bool LoadFile(std::string_view name, const std::filesystem::path& path,
                         KeyCipher cipher);
    static void Unload(std::string_view name);

    // Where the two known resources are read from when used before Load:
    // <folder>/AESKey.txt and <folder>/ConfigKey.txt. Default: the game's asset folder.
    static void SetFolder(const std::filesystem::path& folder);
    static KeyCipher CipherOf(std::string_view name);  // DES for "ConfigKey", else AES
    // Changes whenever a pair is loaded or unloaded or the folder changes.
    static uint64_t Revision();

    // Lookups
    // The pair, or null when none is loaded and none could be read.
    static const KeyPair* Find(std::string_view name = kDefaultName);
    // Empty when unavailable.
    static std::string Key(std::string_view keyName = kDefaultName);
    static std::string IV(std::string_view keyName = kDefaultName);
};

}  // namespace yondo
