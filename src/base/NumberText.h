#pragma once

// Numbers as text, the way the encrypted preferences store them and the
// protected values print them: locale-free, with "." as the decimal point.
//
// Floats print as the shortest text that reads back to the same number
// ("0.1", "99.99", "1E+20", "NaN", "Infinity", "-Infinity").
//
// Parsing accepts surrounding whitespace and a leading sign. A number that
// does not fit its integer type does not parse. A float text beyond the float
// range parses as an infinity of its sign, one below it as zero.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yondo {

std::string FormatFloat(float value);
std::string FormatDouble(double value);
// Display formats: "" / "G" / "R" as above; "F<n>" fixed with n decimals
// (2 when n is omitted), "N<n>" the same with "," between thousands; custom
// patterns such as "0.00", "0.#", "#,##0.0". Halves round away from zero.
// An unknown format, or one asking for more than 99 decimals, prints as "".
std::string FormatFloat(float value, std::string_view format);

std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "True"/"False" in any letter case.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace yondo
