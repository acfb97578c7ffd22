#pragma once

// MD5 digests as 32 lower-case hexadecimal digits. Used to name stored
// preferences and to compare file digests, never to protect anything.

#include <string>
#include <string_view>

#include "framework/security/Bytes.h"

namespace yondo {

class MD5Util {
public:
    // Digest of the text's UTF-8 bytes; empty (one "md5" line logged) when
    // OpenSSL cannot make one.
    static std::string GetMD5(std::string_view text) { return GetMD5(AsBytes(text)); }
    static std::string GetMD5(ByteView bytes);
    // Digests compared without regard to letter case ("AB12" equals "ab12").
    static bool EqualIgnoreCase(std::string_view a, std::string_view b);
};

}  // namespace yondo
