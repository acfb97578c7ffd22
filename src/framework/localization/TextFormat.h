#pragma once
// Composite formatting of dictionary texts: "{0}" is the first argument, "{1,-6}" the
// second left-aligned in six characters, "{0:F2}" a number with two decimals, "{{" and
// "}}" a brace. Numbers follow the given culture (on-screen text only).
//
// Formatting never throws: a placeholder with no argument, one that cannot be read
// ("{name}", "{0:Q}") and a brace that opens or closes nothing are left in the text as
// written, and `problem` says what was wrong (the first thing found).
//
// Number formats: D<n> (whole numbers, zero-padded to n digits), F<n> (n decimals,
// default 2), N<n> (grouped, n decimals, default 2) and patterns such as "0.0",
// "0.##" or "#,##0". With no format a whole number prints its digits and a
// fractional one the shortest text that reads back the same (1.5, 0.1).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "framework/localization/CultureInfo.h"

namespace yondo {

// One argument of a formatted text: a number or a text.
class FormatArg {
public:
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) FormatArg(T value)
        : value_(static_cast<std::int64_t>(value)) {}
    FormatArg(float value) : value_(value) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(bool value) : value_(std::string(value ? "True" : "False")) {}
    FormatArg(const char* text) : value_(std::string(text)) {}
    FormatArg(std::string_view text) : value_(std::string(text)) {}
    FormatArg(std::string text) : value_(std::move(text)) {}

    // The argument as text under a format ("" for none); false when the format is
    // not one this formatter knows.
    bool Write(std::string_view format, const CultureInfo& culture, std::string& out) const;

private:
    std::variant<std::int64_t, float, double, std::string> value_;
};

std::string FormatText(std::string_view text, std::span<const FormatArg> args,
                       const CultureInfo& culture, std::string* problem = nullptr);

}  // namespace yondo
