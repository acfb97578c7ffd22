#include "framework/security/PlayerPrefsAES.h"

#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>

#include "base/NumberText.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/security/AESKey.h"
#include "framework/security/AESUtil.h"
#include "framework/security/MD5Util.h"

namespace yondo {

namespace {

// Stored texts already reported as undecodable, so a value read every frame
// warns once. Keyed by the stored text: a new write of the key warns afresh.
std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> reported;
    return reported;
}

}  // namespace

std::string PlayerPrefsAES::StoredName(std::string_view key) {
    return MD5Util::GetMD5(key);
}

void PlayerPrefsAES::SetString(std::string_view key, std::string_view value) {
    auto cipher = AESUtil::DefaultEncrypt(value);
    if (!cipher) {
        std::string message(1, '"');
        message.append(key).append("\" not stored: no usable AESKey");
        engine::Log::Error("prefs-aes", message);
        return;
    }
    // No digest (logged by MD5Util): every key would share one empty name.
    if (std::string name = StoredName(key); !name.empty()) {
        engine::PlayerPrefs::SetString(name, *cipher);
    }
}

void PlayerPrefsAES::SetInt(std::string_view key, int32_t value) {
    SetString(key, std::to_string(value));
}
void PlayerPrefsAES::SetLong(std::string_view key, int64_t value) {
    SetString(key, std::to_string(value));
}
void PlayerPrefsAES::SetFloat(std::string_view key, float value) {
    SetString(key, FormatFloat(value));
}
void PlayerPrefsAES::SetDouble(std::string_view key, double value) {
    SetString(key, FormatDouble(value));
}
void PlayerPrefsAES::SetBool(std::string_view key, bool value) {
    SetString(key, value ? "True" : "False");
}

namespace {

// Decrypted texts by key, good while the plain store's revision and the key
// pair are unchanged: any set or delete there (of any key, through any path),
// a new binding or a new key empties it. Screens and the level catalogue read the same few keys
// every frame; a decrypt costs thousands of instructions, a lookup here a few dozen.
struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct ReadCache {
    uint64_t revision = 0;
    uint64_t keyRevision = 0;
    std::unordered_map<std::string, std::optional<std::string>, Hash, std::equal_to<>> texts;
};

ReadCache& Cache() {
    static ReadCache cache;
    return cache;
}

}  // namespace

std::optional<std::string> PlayerPrefsAES::Read(std::string_view key) {
    ReadCache& cache = Cache();
    const uint64_t revision = engine::PlayerPrefs::Revision();
    const uint64_t keyRevision = AESKey::Revision();
    if (cache.revision != revision || cache.keyRevision != keyRevision) {
        cache.texts.clear();
        cache.revision = revision;
        cache.keyRevision = keyRevision;
    }
    if (auto it = cache.texts.find(key); it != cache.texts.end()) return it->second;
    // Bounded like the warnings below: distinct keys are few, but nothing stops a caller.
    if (cache.texts.size() >= 1024) cache.texts.clear();
    return cache.texts.emplace(std::string(key), ReadFromStore(key)).first->second;
}

std::optional<std::string> PlayerPrefsAES::ReadFromStore(std::string_view key) {
    const std::string name = StoredName(key);
    if (name.empty()) return std::nullopt;
    std::string stored = engine::PlayerPrefs::GetString(name);
    if (stored.empty()) return std::nullopt;
    auto text = AESUtil::DefaultDecrypt(stored);
    if (!text) {
        // Bounded: a flood of distinct bad values must not grow memory without end.
        if (Reported().size() >= 256) Reported().clear();
        if (Reported().insert(stored).second)
            engine::Log::Warning("prefs-aes", "stored value of \"" + std::string(key) +
                                                  "\" cannot be decrypted; reading it as absent");
        return std::nullopt;
    }
    return text;
}

std::string PlayerPrefsAES::GetString(std::string_view key, std::string_view opt) {
    auto text = Read(key);
    return text ? *text : std::string(opt);
}

namespace {
template <typename T, typename Parse>
T ReadAs(std::string_view key, T opt, Parse parse) {
    auto text = PlayerPrefsAES::Read(key);
    if (!text) return opt;
    auto value = parse(*text);
    return value ? *value : opt;
}
}  // namespace

int32_t PlayerPrefsAES::GetInt(std::string_view key, int32_t opt) {
    return ReadAs(key, opt, ParseInt32);
}
int64_t PlayerPrefsAES::GetLong(std::string_view key, int64_t opt) {
    return ReadAs(key, opt, ParseInt64);
}
float PlayerPrefsAES::GetFloat(std::string_view key, float opt) {
    return ReadAs(key, opt, ParseFloat);
}
double PlayerPrefsAES::GetDouble(std::string_view key, double opt) {
    return ReadAs(key, opt, ParseDouble);
}
bool PlayerPrefsAES::GetBool(std::string_view key, bool opt) {
    return ReadAs(key, opt, ParseBool);
}

bool PlayerPrefsAES::HasKey(std::string_view key) {
    const std::string name = StoredName(key);
    return !name.empty() && engine::PlayerPrefs::HasKey(name);
}
void PlayerPrefsAES::DeleteKey(std::string_view key) {
    if (std::string name = StoredName(key); !name.empty()) engine::PlayerPrefs::DeleteKey(name);
}

}  // namespace yondo
