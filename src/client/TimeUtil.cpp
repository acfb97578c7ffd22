/*
 * Reads the current Unix time and renders a timestamp through a small pattern language. The
 * formatter walks the pattern once from left to right, replacing a token where one starts and
 * copying a single character otherwise. No zone offset is applied.
 */
#include "client/TimeUtil.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/time/Clock.h"

namespace game {

std::int64_t TimeUtil::Timestamp() {
    if (engine::Engine* engine = engine::Engine::Current()) return engine->GetClock().NowUnix();
    return engine::SystemClock().NowUnix();
}

std::string TimeUtil::FormatTime(std::int64_t timestamp, std::optional<std::string_view> format) {
    // Only a missing format selects the default; an empty one yields an empty text.
    const std::string_view pattern = format.value_or("yyyy-MM-dd HH:mm:ss");
    const engine::LocalDateTime t = engine::LocalDateTime::FromEpochSeconds(timestamp);
    struct Field {
        std::string_view token;
        int value;
        const char* printf;
    };
    const Field fields[] = {{"yyyy", t.year, "%04d"}, {"MM", t.month, "%02d"},
                            {"dd", t.day, "%02d"},    {"HH", t.hour, "%02d"},
                            {"mm", t.minute, "%02d"}, {"ss", t.second, "%02d"}};
    std::string text;
    for (std::size_t i = 0; i < pattern.size();) {
        bool matched = false;
        for (const Field& f : fields) {
            // Case matters, since "MM" is the month and "mm" the minute. Near the end substr
            // returns a shorter piece, which matches nothing and is copied: "yyyy-M" at timestamp
            // 0 gives "1970-M".
            if (pattern.substr(i, f.token.size()) == f.token) {
                char digits[16];
                std::snprintf(digits, sizeof digits, f.printf, f.value);
                text += digits;
                i += f.token.size();
                matched = true;
                break;
            }
        }
        if (!matched) text += pattern[i++];
    }
    return text;
}

}  // namespace game
