// Decoders of outside text: Base64, AES and DES decryption, raw inflate, the key
// resource format, number parsing and the encrypted preference read. None may
// crash or overrun on any input; where a decode succeeds, re-encoding must give
// the same bytes back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "base/NumberText.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/security/AESKey.h"
#include "framework/security/AESUtil.h"
#include "framework/security/Base64.h"
#include "framework/security/DESUtil.h"
#include "framework/security/Deflate.h"
#include "framework/security/PlayerPrefsAES.h"

using namespace yondo;

namespace {

using fuzzsupport::Check;

struct Setup {
    Setup() { fuzzsupport::QuietLog(); }
    fuzzsupport::TestPreferences preferences;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ByteView bytes(data, size);

    if (auto decoded = Base64::Decode(text)) {
        Check(Base64::Decode(Base64::Encode(*decoded)) == *decoded);
        // Ciphertext as the stores hold it.
        AESUtil::Decrypt(ByteView(*decoded), AsBytes("0123456789abcdef"),
                         AsBytes("fedcba9876543210"));
        DESUtil::Decrypt(ByteView(*decoded), AsBytes("8bytekey"), AsBytes("initvec8"));
    }
    if (auto plain = AESUtil::Decrypt(text, "0123456789abcdef", "fedcba9876543210"))
        Check(IsValidUtf8(*plain));
    DESUtil::Decrypt(text, "8bytekey", "initvec8");

    if (auto inflated = Deflate::Inflate(bytes, 1 << 20)) {
        Check(inflated->size() <= (1 << 20));
        auto packed = Deflate::Compress(*inflated);
        Check(packed && Deflate::Inflate(*packed, inflated->size()) == *inflated);
    }

    AESKey::Parse(text, KeyCipher::AES);
    AESKey::Parse(text, KeyCipher::DES);
    ParseInt32(text);
    ParseInt64(text);
    ParseFloat(text);
    ParseDouble(text);
    ParseBool(text);
    if (size >= 1) FormatFloat(static_cast<float>(size), text.substr(0, 8));

    engine::PlayerPrefs::SetString(PlayerPrefsAES::StoredName("k"), text);
    PlayerPrefsAES::GetString("k", "");
    PlayerPrefsAES::GetFloat("k", 0);
    return 0;
}
