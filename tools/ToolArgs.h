#pragma once

// What the command-line tools share: whole numbers read strictly (the whole
// text, digits only, inside the range the option allows) and the one-line
// message a tool prints for a bad command line before it exits with 2.

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace tools {

template <class T>
std::optional<T> ParseWhole(std::string_view text, T min, T max) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// "<tool>: <message>" on stderr; returns the exit code for a bad command line.
inline int BadUsage(const char* tool, const std::string& message) {
    std::fprintf(stderr, "%s: %s (see --help)\n", tool, message.c_str());
    return 2;
}

}  // namespace tools
