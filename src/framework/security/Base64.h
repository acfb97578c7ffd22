#pragma once

// Standard Base64 (RFC 4648 alphabet, "=" padding).

#include <optional>
#include <string>
#include <string_view>

#include "framework/security/Bytes.h"

namespace yondo {

class Base64 {
public:
    static std::string Encode(ByteView bytes);
    static std::string Encode(std::string_view text) { return Encode(AsBytes(text)); }
    // Whitespace (a trailing newline in a text asset) is skipped. Anything else
    // outside the alphabet, a length that is not a whole number of quads, or
    // padding before the end gives nullopt.
    static std::optional<Bytes> Decode(std::string_view text);
};

}  // namespace yondo
