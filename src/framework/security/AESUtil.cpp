#include "framework/security/AESUtil.h"

#include "base/Utf8.h"
#include "engine/core/Log.h"
#include "framework/security/AESKey.h"
#include "framework/security/Base64.h"
#include "framework/security/BlockCipher.h"

namespace yondo {

namespace {

const EVP_CIPHER* CipherFor(size_t keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

bool CheckSizes(ByteView key, ByteView iv) {
    if (AESUtil::IsValidKeySize(key.size()) && iv.size() == AESUtil::kIVSize) return true;
    engine::Log::Error("security", "AES needs a 16, 24 or 32 byte key and a 16 byte iv, got " +
                                       std::to_string(key.size()) + " and " +
                                       std::to_string(iv.size()));
    return false;
}

std::optional<Bytes> Run(bool encrypt, ByteView input, ByteView key, ByteView iv) {
    if (!CheckSizes(key, iv)) return std::nullopt;
    return detail::RunCipher(CipherFor(key.size()), encrypt, key, iv, input,
                             detail::Padding::Zeros);
}

}  // namespace

std::optional<Bytes> AESUtil::Encrypt(ByteView plain, ByteView key, ByteView iv) {
    return Run(true, plain, key, iv);
}

std::optional<Bytes> AESUtil::Decrypt(ByteView cipher, ByteView key, ByteView iv) {
    return Run(false, cipher, key, iv);
}

std::optional<std::string> AESUtil::Encrypt(std::string_view text, std::string_view key,
                                            std::string_view iv) {
    auto cipher = Run(true, AsBytes(text), AsBytes(key), AsBytes(iv));
    if (!cipher) return std::nullopt;
    return Base64::Encode(*cipher);
}

std::optional<std::string> AESUtil::Decrypt(std::string_view base64, std::string_view key,
                                            std::string_view iv) {
    auto cipher = Base64::Decode(base64);
    if (!cipher) return std::nullopt;
    auto plain = Run(false, *cipher, AsBytes(key), AsBytes(iv));
    if (!plain) return std::nullopt;
    while (!plain->empty() && plain->back() == 0) plain->pop_back();
    std::string text = ToText(*plain);
    if (!IsValidUtf8(text)) return std::nullopt;
    return text;
}

std::optional<std::string> AESUtil::DefaultEncrypt(std::string_view text) {
    const KeyPair* pair = AESKey::Find(AESKey::kDefaultName);
    if (!pair) return std::nullopt;
    return Encrypt(text, pair->key, pair->iv);
}

std::optional<std::string> AESUtil::DefaultDecrypt(std::string_view base64) {
    const KeyPair* pair = AESKey::Find(AESKey::kDefaultName);
    if (!pair) return std::nullopt;
    return Decrypt(base64, pair->key, pair->iv);
}

bool IsValidUtf8(std::string_view text) {
    auto* p = reinterpret_cast<const unsigned char*>(text.data());
    auto* end = p + text.size();
    while (p < end) {
        size_t n = engine::Utf8CharLength(p, end);
        if (n == 0) return false;
        p += n;
    }
    return true;
}

}  // namespace yondo
