#pragma once

// One pass of a CBC block cipher through OpenSSL, shared by AESUtil and
// DESUtil. Internal to the security folder.

#include <openssl/evp.h>

#include <optional>

#include "framework/security/Bytes.h"

namespace yondo::detail {

enum class Padding { Zeros, Pkcs7 };

// Key and IV sizes must already match the cipher. Zeros: the input is filled up
// to a whole block with zero bytes when encrypting and returned as decrypted
// (zeros kept) when decrypting; a decrypt input that is not whole blocks fails.
// Pkcs7: OpenSSL's padding, a bad pad on decrypt fails.
std::optional<Bytes> RunCipher(const EVP_CIPHER* cipher, bool encrypt, ByteView key, ByteView iv,
                               ByteView input, Padding padding);

}  // namespace yondo::detail
