#pragma once

// Whole decimal integers in text, read the same way by the JSON values, the
// encrypted preferences and the level tables: one optional sign ("+" or "-",
// never both), digits, nothing else. Locale-free; a value that does not fit
// the type does not read. Header-only so the solver shares it too.

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace engine {

// Without the blanks around it: space and the ASCII controls tab to carriage return.
inline std::string_view TrimBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The integer the whole text spells, or nullopt. Blanks are not skipped.
template <class Int>
std::optional<Int> ParseDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    Int value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace engine
