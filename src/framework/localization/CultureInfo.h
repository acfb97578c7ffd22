#pragma once
// How a language writes numbers on screen. Only texts shown to the player use it:
// numbers meant for machines (saves, the native bridge, logs, JSON) are written the
// way the C++ library writes them, with "." whatever the language, because the
// process-wide C and C++ locales are never changed.

#include <string_view>

namespace yondo {

struct CultureInfo {
    std::string_view name = "en-US";
    std::string_view decimalSeparator = ".";
    std::string_view groupSeparator = ",";

    // A known culture by name ("fr-FR"), else en-US.
    static const CultureInfo& Get(std::string_view name);
};

}  // namespace yondo
