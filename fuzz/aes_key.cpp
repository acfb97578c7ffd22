// The key resource format. Any text either gives a pair of the cipher's sizes
// or an error of printable ASCII only, so no raw bytes of the text (errors end
// up in logs, and the text may be a key); a pair written back out in the format
// reads back equal, with or without a byte order mark and "\r\n" endings.
// Loading under a name keeps the pair for lookups, and a rejected text leaves
// the earlier pair.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "framework/security/AESKey.h"

using namespace yondo;

namespace {

using fuzzsupport::Check;

bool IsPlainAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

bool SizesFit(const KeyPair& pair, KeyCipher cipher) {
    if (cipher == KeyCipher::DES) return pair.key.size() == 8 && pair.iv.size() == 8;
    const std::size_t k = pair.key.size();
    return (k == 16 || k == 24 || k == 32) && pair.iv.size() == 16;
}

struct Setup {
    Setup() { fuzzsupport::QuietLog(); }
};

constexpr std::string_view kName = "FuzzKey";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    for (KeyCipher cipher : {KeyCipher::AES, KeyCipher::DES}) {
        KeyParseResult result = AESKey::Parse(text, cipher);
        if (!result.pair) {
            Check(!result.error.empty());
            Check(IsPlainAscii(result.error));
            continue;
        }
        Check(result.error.empty());
        const KeyPair& pair = *result.pair;
        Check(SizesFit(pair, cipher));
        Check(pair.key.find('\n') == std::string::npos && pair.iv.find('\n') == std::string::npos);

        for (std::string_view prefix : {"", "\xEF\xBB\xBF"}) {
            for (std::string_view end : {"\n", "\r\n"}) {
                // A value ending in "\r" would lose it to the "\r\n" rule under "\n" endings.
                if (end == "\n" && (pair.key.ends_with('\r') || pair.iv.ends_with('\r'))) continue;
                std::string written = std::string(prefix) + "# written back\n" + "iv=" + pair.iv +
                                      std::string(end) + "key=" + pair.key + std::string(end);
                KeyParseResult again = AESKey::Parse(written, cipher);
                Check(again.pair && again.pair->key == pair.key && again.pair->iv == pair.iv);
            }
        }
    }

    // Loading: a good text replaces the pair, a bad one keeps what was there.
    const std::string before = AESKey::Key(kName);
    const bool loaded = AESKey::Load(kName, text, KeyCipher::AES);
    Check(loaded == AESKey::Parse(text, KeyCipher::AES).pair.has_value());
    if (loaded) {
        const KeyPair* found = AESKey::Find(kName);
        Check(found && SizesFit(*found, KeyCipher::AES));
    } else {
        Check(AESKey::Key(kName) == before);
    }
    AESKey::Unload(kName);
    Check(AESKey::Find(kName) == nullptr);
    return 0;
}
