#pragma once

// Raw bytes as the security helpers pass them around, and the two trivial
// conversions to and from text (UTF-8 text is just its bytes).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace yondo {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
inline std::string ToText(ByteView bytes) {
    return std::string(bytes.begin(), bytes.end());
}
inline ByteView AsBytes(std::string_view text) {
    return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace yondo
