#include "framework/security/AESKey.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "framework/security/AESUtil.h"
#include "framework/security/DESUtil.h"

namespace yondo {

namespace {

struct Registry {
    std::map<std::string, KeyPair, std::less<>> pairs;
    std::map<std::string, bool, std::less<>> triedFile;  // lazy read attempted
    std::filesystem::path folder = TUBESORT_ASSET_DIR;
    uint64_t revision = 0;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

std::string SizeError(std::string_view entry, size_t got, std::string_view wanted) {
    return std::string(entry) + " is " + std::to_string(got) + " bytes, must be " +
           std::string(wanted);
}

}  // namespace

KeyParseResult AESKey::Parse(std::string_view text, KeyCipher cipher) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::optional<std::string> key;
    std::optional<std::string> iv;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        size_t eq = line.find('=');
        std::string_view name = line.substr(0, eq);
        std::optional<std::string>* slot = name == "key" ? &key : name == "iv" ? &iv : nullptr;
        if (eq == std::string_view::npos || !slot) {
            // The line may be a key pasted on its own: give the line number, not its text.
            return {std::nullopt,
                    "line " + std::to_string(lineNumber) + ": expected key=... or iv=..."};
        }
        if (slot->has_value()) return {std::nullopt, std::string(name) + " given twice"};
        *slot = std::string(line.substr(eq + 1));
    }
    if (!key) return {std::nullopt, "no key= line"};
    if (!iv) return {std::nullopt, "no iv= line"};
    if (cipher == KeyCipher::AES) {
        if (!AESUtil::IsValidKeySize(key->size()))
            return {std::nullopt, SizeError("AES key", key->size(), "16, 24 or 32")};
        if (iv->size() != AESUtil::kIVSize)
            return {std::nullopt, SizeError("AES iv", iv->size(), "16")};
    } else {
        if (key->size() != DESUtil::kKeySize)
            return {std::nullopt, SizeError("DES key", key->size(), "8")};
        if (iv->size() != DESUtil::kIVSize)
            return {std::nullopt, SizeError("DES iv", iv->size(), "8")};
    }
    return {KeyPair{std::move(*key), std::move(*iv)}, {}};
}

bool AESKey::Load(std::string_view name, std::string_view text, KeyCipher cipher) {
    KeyParseResult result = Parse(text, cipher);
    if (!result.pair) {
        engine::Log::Error("security",
                           "key resource \"" + std::string(name) + "\" rejected: " + result.error);
        return false;
    }
    GetRegistry().pairs.insert_or_assign(std::string(name), std::move(*result.pair));
    ++GetRegistry().revision;
    return true;
}

bool AESKey::LoadFile(std::string_view name, const std::filesystem::path& path, KeyCipher cipher) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error(
            "security", "key resource \"" + std::string(name) + "\" not found at " + path.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Load(name, text.str(), cipher);
}

void AESKey::Unload(std::string_view name) {
    Registry& registry = GetRegistry();
    if (auto it = registry.pairs.find(name); it != registry.pairs.end()) registry.pairs.erase(it);
    if (auto it = registry.triedFile.find(name); it != registry.triedFile.end())
        registry.triedFile.erase(it);
    ++registry.revision;
}

void AESKey::SetFolder(const std::filesystem::path& folder) {
    Registry& registry = GetRegistry();
    registry.folder = folder;
    registry.triedFile.clear();
    ++registry.revision;
}

uint64_t AESKey::Revision() {
    return GetRegistry().revision;
}

KeyCipher AESKey::CipherOf(std::string_view name) {
    return name == kConfigName ? KeyCipher::DES : KeyCipher::AES;
}

const KeyPair* AESKey::Find(std::string_view name) {
    Registry& registry = GetRegistry();
    if (auto it = registry.pairs.find(name); it != registry.pairs.end()) return &it->second;
    if (name != kDefaultName && name != kConfigName) return nullptr;
    // Read the packaged file once; a missing one was logged by LoadFile.
    auto [tried, first] = registry.triedFile.try_emplace(std::string(name), true);
    if (!first) return nullptr;
    std::filesystem::path path = registry.folder / (std::string(name) + ".txt");
    if (!LoadFile(name, path, CipherOf(name))) return nullptr;
    return &registry.pairs.find(name)->second;
}

std::string AESKey::Key(std::string_view keyName) {
    const KeyPair* pair = Find(keyName);
    return pair ? pair->key : std::string();
}

std::string AESKey::IV(std::string_view keyName) {
    const KeyPair* pair = Find(keyName);
    return pair ? pair->iv : std::string();
}

}  // namespace yondo
