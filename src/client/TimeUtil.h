#pragma once
// Unix time from the engine's wall clock, and UTC date-time texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct TimeUtil {
    // Seconds since the Unix epoch now.
    static std::int64_t Timestamp();
    // The UTC date-time of `timestamp` in `format` (default "yyyy-MM-dd HH:mm:ss").
    // Patterns: yyyy, MM, dd, HH, mm, ss; any other character is copied.
    static std::string FormatTime(std::int64_t timestamp,
                                  std::optional<std::string_view> format = std::nullopt);
};

}  // namespace game
