#pragma once

// DES in CBC mode with PKCS#7 padding, used only for the packaged
// configuration asset. Key and IV: 8 bytes each.
//
// OpenSSL 3 keeps DES in its "legacy" provider; it is loaded on first use. If it
// cannot be loaded every call fails, with one error line saying so.

#include <optional>
#include <string>
#include <string_view>

#include "framework/security/Bytes.h"

namespace yondo {

class DESUtil {
public:
    static std::optional<Bytes> Encrypt(ByteView plain, ByteView key, ByteView iv);
    // Fails on a length that is not whole blocks or a bad pad.
    static std::optional<Bytes> Decrypt(ByteView cipher, ByteView key, ByteView iv);

    // Text: UTF-8 in, Base64 out, and back.
    static std::optional<std::string> Encrypt(std::string_view text, std::string_view key,
                                              std::string_view iv);
    static std::optional<std::string> Decrypt(std::string_view base64, std::string_view key,
                                              std::string_view iv);

    // The same with the "ConfigKey" pair (see AESKey.h).
    static std::optional<std::string> DefaultEncrypt(std::string_view text);
    static std::optional<std::string> DefaultDecrypt(std::string_view base64);

    // Whether DES-CBC could be loaded from OpenSSL.
    static bool IsAvailable();

    static constexpr size_t kKeySize = 8;
    static constexpr size_t kIVSize = 8;
};

}  // namespace yondo
