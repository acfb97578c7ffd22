#include "framework/security/DESUtil.h"

#include <openssl/provider.h>

#include "engine/core/Log.h"
#include "framework/security/AESKey.h"
#include "framework/security/Base64.h"
#include "framework/security/BlockCipher.h"

namespace yondo {

namespace {

// Fetched once for the process. Loading a provider by hand switches off the
// automatic loading of "default", so it is loaded alongside "legacy".
const EVP_CIPHER* DesCbc() {
    static EVP_CIPHER* cipher = [] {
        OSSL_PROVIDER_load(nullptr, "default");
        if (!OSSL_PROVIDER_load(nullptr, "legacy")) {
            engine::Log::Error("security",
                               "DES-CBC unavailable: OpenSSL's legacy provider could not be "
                               "loaded (is ossl-modules/legacy.so installed?)");
            return static_cast<EVP_CIPHER*>(nullptr);
        }
        EVP_CIPHER* fetched = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
        if (!fetched)
            engine::Log::Error("security",
                               "DES-CBC unavailable: the legacy provider has no DES-CBC");
        return fetched;
    }();
    return cipher;
}

std::optional<Bytes> Run(bool encrypt, ByteView input, ByteView key, ByteView iv) {
    if (key.size() != DESUtil::kKeySize || iv.size() != DESUtil::kIVSize) {
        engine::Log::Error("security", "DES needs an 8 byte key and an 8 byte iv, got " +
                                           std::to_string(key.size()) + " and " +
                                           std::to_string(iv.size()));
        return std::nullopt;
    }
    const EVP_CIPHER* cipher = DesCbc();
    if (!cipher) return std::nullopt;
    return detail::RunCipher(cipher, encrypt, key, iv, input, detail::Padding::Pkcs7);
}

}  // namespace

bool DESUtil::IsAvailable() {
    return DesCbc() != nullptr;
}

std::optional<Bytes> DESUtil::Encrypt(ByteView plain, ByteView key, ByteView iv) {
    return Run(true, plain, key, iv);
}

std::optional<Bytes> DESUtil::Decrypt(ByteView cipher, ByteView key, ByteView iv) {
    return Run(false, cipher, key, iv);
}

std::optional<std::string> DESUtil::Encrypt(std::string_view text, std::string_view key,
                                            std::string_view iv) {
    auto cipher = Run(true, AsBytes(text), AsBytes(key), AsBytes(iv));
    if (!cipher) return std::nullopt;
    return Base64::Encode(*cipher);
}

std::optional<std::string> DESUtil::Decrypt(std::string_view base64, std::string_view key,
                                            std::string_view iv) {
    auto cipher = Base64::Decode(base64);
    if (!cipher) return std::nullopt;
    auto plain = Run(false, *cipher, AsBytes(key), AsBytes(iv));
    if (!plain) return std::nullopt;
    return ToText(*plain);
}

std::optional<std::string> DESUtil::DefaultEncrypt(std::string_view text) {
    const KeyPair* pair = AESKey::Find(AESKey::kConfigName);
    if (!pair) return std::nullopt;
    return Encrypt(text, pair->key, pair->iv);
}

std::optional<std::string> DESUtil::DefaultDecrypt(std::string_view base64) {
    const KeyPair* pair = AESKey::Find(AESKey::kConfigName);
    if (!pair) return std::nullopt;
    return Decrypt(base64, pair->key, pair->iv);
}

}  // namespace yondo
