/*
 * Turns numbers into text and back without keeping any state. Plain output goes through Shortest,
 * while fixed and custom formats go through Fixed, which rounds on decimal digits, and then
 * optionally through GroupThousands. Parsing trims the text first, then hands integers to
 * engine::ParseDecimal and reals to ParseReal, which calls IsTiny to tell underflow from overflow.
 * Failures come back as nullopt when parsing and as an empty string when formatting.
 */
#include "base/NumberText.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "base/Decimal.h"

namespace yondo {

namespace {

// Strips only space, tab, CR and LF, fewer characters than engine::TrimBlanks, so a vertical tab
// or form feed at either end makes a number fail to parse.
std::string_view Trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Folds only the ASCII letters A to Z, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

template <typename T>
std::string Shortest(T value) {
    // Handled before to_chars, which would spell these values "nan" and "inf". Its output without
    // a format is the shortest that reads back, with a lower-case exponent: 1e20f gives "1e+20",
    // which becomes "1E+20".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, end);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

template <typename Int>
std::optional<Int> ParseInteger(std::string_view text) {
    // The target type sets the range: "2147483648" reads as int64_t but gives nullopt as int32_t.
    return engine::ParseDecimal<Int>(Trim(text));
}

// For a number text that is out of range: whether it is out at the small end,
// from the position of its first significant digit and its exponent.
bool IsTiny(std::string_view number) {
    size_t e = number.find_first_of("eE");
    std::string_view mantissa = number.substr(0, e);
    int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view expText = number.substr(e + 1);
        auto parsed = ParseInteger<int64_t>(expText);
        // An exponent too long for 64 bits decides on its own.
        if (!parsed) return !expText.empty() && expText.front() == '-';
        exponent = *parsed;
    }
    // magnitude is the place of the first significant digit relative to the point: "123.4" gives
    // 3, "0.5" gives 0 and "0.0012" gives -2 for its two zeros after the point.
    size_t point = mantissa.find('.');
    std::string_view whole = mantissa.substr(0, point);
    size_t firstWhole = whole.find_first_not_of('0');
    int64_t magnitude;
    if (firstWhole != std::string_view::npos) {
        magnitude = static_cast<int64_t>(whole.size() - firstWhole);
    } else {
        std::string_view fraction =
            point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
        magnitude = -static_cast<int64_t>(fraction.find_first_not_of('0'));
    }
    // Saturating add: both parts are far from the int64 limits unless the exponent is.
    if (exponent > 0 && magnitude > INT64_MAX - exponent) return false;
    if (exponent < 0 && magnitude < INT64_MIN - exponent) return true;
    // A sum of 0 or less means the number is below 1, which for a text already known to be out of
    // range means too small. "1e-400" gives 1 - 400 = -399, so tiny; "1e400" gives 401, so not.
    return magnitude + exponent <= 0;
}

template <typename Real>
std::optional<Real> ParseReal(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    std::string_view body = text;
    // The sign is taken off here and applied at the end, so underflow keeps it too: "-1e-400"
    // becomes negative zero. A second sign is refused below, because from_chars would accept the
    // minus in "+-5".
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    constexpr Real kInfinity = std::numeric_limits<Real>::infinity();
    if (EqualsIgnoreCase(body, "NaN")) return std::numeric_limits<Real>::quiet_NaN();
    if (EqualsIgnoreCase(body, "Infinity") || body == "\xE2\x88\x9E")  // "∞"
        return negative ? -kInfinity : kInfinity;
    // from_chars takes neither a "+" nor inf/nan words (handled above), nor hex here.
    if (body.empty() || body.front() == '+' || body.front() == '-') return std::nullopt;
    Real value = 0;
    auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // Checked before the range error, so "1e400x" is refused instead of becoming infinity. For an
    // out-of-range number, from_chars still moves end past the whole number but leaves value
    // unset, hence the choice through IsTiny.
    if (end != body.data() + body.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        value = IsTiny(body) ? Real(0) : kInfinity;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Fixed notation with halves rounded away from zero, from the exact decimal
// expansion (printf rounds exact halves to even, which "0.125" -> "0.12" shows).
std::string Fixed(double value, int decimals) {
    assert(decimals >= 0 && decimals < 400 && "Fixed: 0 to 399 decimals");
    // The callers pass float values, whose whole part has at most 39 digits; with the point and
    // 400 decimals that is 440 characters. The smallest float step, 2^-149, ends after 149
    // decimals, so the expansion is exact.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", 400, std::fabs(value));
    std::string digits(buffer);
    size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1);
    // Since the expansion is exact, the first dropped digit alone decides: 5 or more means at
    // least half. For 0.125 with 2 decimals that digit is 5, and the kept digits "012" become
    // "013", printed as "0.13".
    bool roundUp = fraction[static_cast<size_t>(decimals)] >= '5';
    fraction.resize(static_cast<size_t>(decimals));
    std::string all = whole + fraction;
    if (roundUp) {
        // Carries leftwards through nines. With 2 decimals, 9.996 keeps "999", which turns into
        // "000" with i at -1, so a leading 1 makes it "1000". Counting the decimals from the right
        // then gives "10.00".
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[static_cast<size_t>(i)] == '9') {
                all[static_cast<size_t>(i)] = '0';
            } else {
                ++all[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
    }
    std::string result = all.substr(0, all.size() - static_cast<size_t>(decimals));
    if (decimals > 0) {
        result += '.';
        result.append(all, all.size() - static_cast<size_t>(decimals));
    }
    // A value that rounds to zero loses its minus sign: -0.001 with 2 decimals prints "0.00".
    bool zero = result.find_first_not_of("0.") == std::string::npos;
    if (std::signbit(value) && !zero) result.insert(result.begin(), '-');
    return result;
}

std::string GroupThousands(const std::string& text) {
    size_t start = text[0] == '-' ? 1 : 0;
    size_t point = text.find('.');
    size_t end = point == std::string::npos ? text.size() : point;
    std::string out = text.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        // A comma goes in where the digits left before the point are a multiple of three, except
        // ahead of the first digit: "-1234567.5" becomes "-1,234,567.5", and "123456" gets no
        // leading comma.
        if (i > start && (end - i) % 3 == 0) out += ',';
        out += text[i];
    }
    out += text.substr(end);
    return out;
}

}  // namespace

std::string FormatFloat(float value) {
    return Shortest(value);
}
std::string FormatDouble(double value) {
    return Shortest(value);
}

std::string FormatFloat(float value, std::string_view format) {
    if (format.empty() || format == "G" || format == "g" || format == "R" || format == "r")
        return Shortest(value);
    // Must come before the digit-based formats, because Fixed looks for a point and decimals that
    // these values do not have.
    if (std::isnan(value) || std::isinf(value)) return Shortest(value);
    char kind = format[0];
    if (kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n') {
        int decimals = 2;
        if (format.size() > 1) {
            auto parsed = ParseInteger<int>(format.substr(1));
            if (!parsed || *parsed < 0 || *parsed > 99) return {};
            decimals = *parsed;
        }
        std::string text = Fixed(value, decimals);
        return kind == 'N' || kind == 'n' ? GroupThousands(text) : text;
    }
    // A custom pattern of 0 (always a digit), # (a digit when needed), "," and one ".".
    if (format.find_first_not_of("0#.,") != std::string_view::npos) return {};
    size_t point = format.find('.');
    std::string_view wholePart = format.substr(0, point);
    std::string_view fractionPart =
        point == std::string_view::npos ? std::string_view() : format.substr(point + 1);
    if (fractionPart.find_first_of(".,") != std::string_view::npos) return {};
    int maxDecimals = static_cast<int>(fractionPart.size());
    if (maxDecimals > 99) return {};  // the limit of "F<n>" (Fixed rounds from 400 digits)
    // Counts the zeros that open the fraction pattern: "0.0#" has maxDecimals 2 and minDecimals 1.
    // When there is no other character the search gives npos, and the next line makes all decimals
    // mandatory.
    int minDecimals = static_cast<int>(fractionPart.find_first_not_of('0'));
    if (fractionPart.find_first_not_of('0') == std::string_view::npos) minDecimals = maxDecimals;
    std::string text = Fixed(value, maxDecimals);
    // Drop optional trailing decimals that are zero.
    if (maxDecimals > 0) {
        // With "0.0#", 1.5 is first "1.50" and keep is 3, so one zero goes and "1.5" remains. With
        // "0.#", 2 goes from "2.0" to "2.", and the bare point is then removed.
        size_t dot = text.find('.');
        size_t keep = dot + 1 + static_cast<size_t>(minDecimals);
        while (text.size() > keep && text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // "#.##" prints 0.5 as ".5".
    if (wholePart.find('0') == std::string_view::npos) {
        // Skips a minus sign so that "-0.5" becomes "-.5". A lone "0" is erased too, so "#.##"
        // prints zero as an empty string.
        size_t digit = text[0] == '-' ? 1 : 0;
        if (text.compare(digit, 2, "0.") == 0)
            text.erase(digit, 1);
        else if (text.substr(digit) == "0")
            text.erase(digit, 1);
    }
    // A comma anywhere in the whole part turns on grouping by three: "#,##0.0" prints 1234.56 as
    // "1,234.6".
    if (wholePart.find(',') != std::string_view::npos) text = GroupThousands(text);
    return text;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    return ParseInteger<int32_t>(text);
}
std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseInteger<int64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseReal<double>(text);
}
// Reads straight into a float, so the text is rounded once and the float range applies: "1e39" is
// infinity here but finite in ParseDouble.
std::optional<float> ParseFloat(std::string_view text) {
    return ParseReal<float>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "True")) return true;
    if (EqualsIgnoreCase(text, "False")) return false;
    return std::nullopt;
}

}  // namespace yondo
