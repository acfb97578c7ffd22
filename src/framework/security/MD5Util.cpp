#include "framework/security/MD5Util.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <string>

#include "engine/core/Log.h"

namespace yondo {

std::string MD5Util::GetMD5(ByteView bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // MD5 is in OpenSSL's default provider; it fails when out of memory, or on a
    // system whose OpenSSL is set up without it (FIPS mode).
    int ok = EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    if (ok != 1 || length != 16) {
        char reason[256] = "unknown reason";
        if (unsigned long code = ERR_get_error()) ERR_error_string_n(code, reason, sizeof reason);
        engine::Log::Error("md5", std::string("OpenSSL cannot make an MD5 digest: ") + reason);
        return {};
    }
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
