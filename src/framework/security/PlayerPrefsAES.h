#pragma once

// Encrypted preferences over the plain store (engine::PlayerPrefs). A value is
// stored under the MD5 hex digest of its key (the same on every run and every
// device) as the Base64 text of its AES-CBC ciphertext, with the "AESKey" pair.
// Numbers and bools are stored as their text ("True"/"False" for bools).
//
// A Get returns its default when nothing non-empty is stored under the key, or
// when what is stored cannot be decoded (a torn write, a changed key, a value
// set by hand); the latter logs one warning per stored value, naming the key
// only. Nothing here ever logs a key, an IV or a value.
//
// Zero padding means a text ending in NUL bytes reads back without them, and an
// empty text reads back as absent (its ciphertext is empty).
//
// Reads are served from memory: each key is decrypted once and kept until the
// plain store changes (any set or delete, or another store bound). Without a
// usable "AESKey" a Set stores nothing and logs an error. Main loop only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yondo {

class PlayerPrefsAES {
public:
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int32_t value);
    static void SetLong(std::string_view key, int64_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetDouble(std::string_view key, double value);
    static void SetBool(std::string_view key, bool value);

    static std::string GetString(std::string_view key, std::string_view opt = {});
    static int32_t GetInt(std::string_view key, int32_t opt = 0);
    static int64_t GetLong(std::string_view key, int64_t opt = 0);
    static float GetFloat(std::string_view key, float opt = 0.0f);
    static double GetDouble(std::string_view key, double opt = 0.0);
    static bool GetBool(std::string_view key, bool opt = false);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    // The plain store's name for a key: 32 lower-case hex digits; empty when no
    // digest can be made, and then the key is neither stored nor read.
    static std::string StoredName(std::string_view key);
    // The decrypted text, or nullopt when absent or undecodable.
    static std::optional<std::string> Read(std::string_view key);
    // The same, decrypted from the plain store every time (what Read caches).
    static std::optional<std::string> ReadFromStore(std::string_view key);
};

}  // namespace yondo
