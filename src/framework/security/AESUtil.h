#pragma once

// AES in CBC mode with zero padding: the last block is filled up with zero
// bytes and nothing records how many, so a decrypted text loses any zero bytes
// it ended with (text values never hold NUL, which is why this is tolerable).
// A plaintext that is already whole blocks gets no padding; an empty one gives
// an empty ciphertext.
//
// Key: 16, 24 or 32 bytes (AES-128/192/256); IV: 16 bytes. Other sizes fail with
// one log line that gives the sizes, never the bytes.

#include <optional>
#include <string>
#include <string_view>

#include "framework/security/Bytes.h"

namespace yondo {

class AESUtil {
public:
    // Bytes in, bytes out. Decrypt returns whole blocks, padding zeros included.
    static std::optional<Bytes> Encrypt(ByteView plain, ByteView key, ByteView iv);
    static std::optional<Bytes> Decrypt(ByteView cipher, ByteView key, ByteView iv);

    // Text: UTF-8 in, Base64 out, and back. Decrypt strips the trailing zeros
    // and fails (nullopt) on text that is not Base64, not whole blocks, or does
    // not decrypt to valid UTF-8, which is what a changed key usually gives.
    static std::optional<std::string> Encrypt(std::string_view text, std::string_view key,
                                              std::string_view iv);
    static std::optional<std::string> Decrypt(std::string_view base64, std::string_view key,
                                              std::string_view iv);

    // The same with the "AESKey" pair (see AESKey.h).
    static std::optional<std::string> DefaultEncrypt(std::string_view text);
    static std::optional<std::string> DefaultDecrypt(std::string_view base64);

    static bool IsValidKeySize(size_t bytes) { return bytes == 16 || bytes == 24 || bytes == 32; }
    static constexpr size_t kIVSize = 16;
};

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view text);

}  // namespace yondo
