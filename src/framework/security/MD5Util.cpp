#include "framework/security/MD5Util.h"

#include <openssl/evp.h>

#include <cassert>

namespace yondo {

std::string MD5Util::GetMD5(ByteView bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // MD5 is in OpenSSL's default provider; it only fails when out of memory.
    int ok = EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    assert(ok == 1 && length == 16 && "MD5 digest failed");
    if (ok != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

bool MD5Util::EqualIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace yondo
