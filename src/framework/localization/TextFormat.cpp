/*
 * Fills the numbered placeholders of a text with arguments and writes numbers with a culture's
 * separators. FormatText scans once from left to right, cuts a placeholder into index, alignment
 * and format, and asks FormatArg::Write for the value. Write picks the number form; Fixed and
 * Shortest give C-locale digits, and Localize puts in the separators. A format that cannot be read
 * comes back as false, and FormatText then copies the placeholder through unchanged.
 */
#include "framework/localization/TextFormat.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace yondo {

namespace {

// Plain digits of a number in C-locale form ("-1234.50"), then the culture's marks:
// groups of three in the whole part when `grouped`.
std::string Localize(std::string plain, const CultureInfo& culture, bool grouped) {
    // The sign is taken off first so that it does not count as a digit: "-123" grouped would
    // otherwise become "-,123".
    std::string sign;
    if (!plain.empty() && plain.front() == '-') {
        sign = "-";
        plain.erase(0, 1);
    }
    const size_t dot = plain.find('.');
    std::string whole = plain.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : plain.substr(dot + 1);
    std::string out = sign;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A separator goes in where the number of digits left is a multiple of three: for
        // "1234567" at i = 1 (six left) and i = 4 (three left), so with a comma it reads
        // 1,234,567.
        if (grouped && i > 0 && (whole.size() - i) % 3 == 0) out += culture.groupSeparator;
        out += whole[i];
    }
    if (!fraction.empty()) {
        out += culture.decimalSeparator;
        out += fraction;
    }
    return out;
}

std::string Fixed(double value, int decimals) {
    char buffer[400];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    // "-0.00" reads as zero on screen.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// A template, so that a float stays a float: 0.1f prints "0.1", while widened to double it would
// print 0.10000000149011612.
template <class F>
std::string Shortest(F value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The precision digits after a one-letter format ("F2" -> 2); `fallback` with none.
std::optional<int> Precision(std::string_view digits, int fallback) {
    if (digits.empty()) return fallback;
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The end check refuses leftovers such as the "x" in "2x"; more than 99 digits are refused as
    // well.
    if (ec != std::errc() || end != digits.data() + digits.size() || n > 99) return std::nullopt;
    return n;
}

// "0.0", "0.##", "#,##0": grouping, and the least and most decimals.
struct Pattern {
    bool grouped = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

std::optional<Pattern> ReadPattern(std::string_view format) {
    Pattern p;
    const size_t dot = format.find('.');
    std::string_view whole = format.substr(0, dot);
    if (whole.empty() || whole.find_first_not_of("0#,") != std::string_view::npos) {
        return std::nullopt;
    }
    p.grouped = whole.find(',') != std::string_view::npos;
    if (dot != std::string_view::npos) {
        std::string_view fraction = format.substr(dot + 1);
        if (fraction.find_first_not_of("0#") != std::string_view::npos) return std::nullopt;
        p.maxDecimals = static_cast<int>(fraction.size());
        // Decimals before the first '#' are required and the rest optional: "0.0#" gives min 1 and
        // max 2, "0.00" gives 2 and 2.
        p.minDecimals = static_cast<int>(
            fraction.find('#') == std::string_view::npos ? fraction.size() : fraction.find('#'));
    }
    return p;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a three-byte Chinese
// character has length 1 when padding is worked out.
size_t CodePoints(std::string_view text) {
    size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

// Tries the forms in a fixed order: text, non-finite number, no format, D, F or N, pattern. Each
// false return comes before anything is appended, so `out` is unchanged on failure.
bool FormatArg::Write(std::string_view format, const CultureInfo& culture, std::string& out) const {
    if (const auto* text = std::get_if<std::string>(&value_)) {
        out += *text;  // texts ignore formats
        return true;
    }
    const bool whole = std::holds_alternative<std::int64_t>(value_);
    const double number = whole                                   ? double(std::get<0>(value_))
                          : std::holds_alternative<float>(value_) ? double(std::get<1>(value_))
                                                                  : std::get<2>(value_);
    // Handled before the formats, since to_chars would write these values as "inf" and "nan".
    if (!std::isfinite(number)) {
        out += std::isnan(number) ? "NaN" : number > 0 ? "Infinity" : "-Infinity";
        return true;
    }
    if (format.empty()) {
        std::string plain = whole ? std::to_string(std::get<0>(value_))
                            : std::holds_alternative<float>(value_) ? Shortest(std::get<1>(value_))
                                                                    : Shortest(std::get<2>(value_));
        // Very large or small values come back in exponent form; shown as they are.
        if (plain.find('e') != std::string::npos) {
            out += plain;
            return true;
        }
        out += Localize(plain, culture, false);
        return true;
    }
    const char kind = format.front();
    std::string_view digits = format.substr(1);
    // D on a float or double does not match here, fails the tests below as well and ends in false.
    if ((kind == 'D' || kind == 'd') && whole) {
        std::optional<int> width = Precision(digits, 1);
        if (!width) return false;
        std::int64_t v = std::get<0>(value_);
        // Gets the magnitude without signed overflow: the lowest int64 has no positive
        // counterpart, so a plain -v is not allowed for it. For v = -7 this is 6 + 1 = 7.
        std::string text = std::to_string(v < 0 ? -(v + 1) + 1ull : std::uint64_t(v));
        if (static_cast<int>(text.size()) < *width) text.insert(0, *width - text.size(), '0');
        // The sign goes on after the padding, so the width counts digits alone: -7 with D3 gives
        // "-007".
        out += (v < 0 ? "-" : "") + text;
        return true;
    }
    if (kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n') {
        std::optional<int> decimals = Precision(digits, 2);
        if (!decimals) return false;
        out += Localize(Fixed(number, *decimals), culture, kind == 'N' || kind == 'n');
        return true;
    }
    if (std::optional<Pattern> p = ReadPattern(format)) {
        std::string text = Fixed(number, p->maxDecimals);
        if (p->maxDecimals > p->minDecimals) {
            // Trailing zeros go until just the required decimals are left. With "0.##", 1.5
            // arrives as "1.50" and becomes "1.5"; 2 arrives as "2.00", shrinks to "2." and then
            // loses its point.
            size_t keep = text.find('.') + 1 + p->minDecimals;
            while (text.size() > keep && text.back() == '0') text.pop_back();
            if (text.back() == '.') text.pop_back();
        }
        out += Localize(text, culture, p->grouped);
        return true;
    }
    return false;
}

std::string FormatText(std::string_view text, std::span<const FormatArg> args,
                       const CultureInfo& culture, std::string* problem) {
    std::string out;
    out.reserve(text.size() + 16);
    auto report = [&](std::string what) {
        // Keeps the first problem and drops later ones; with a null `problem` nothing is recorded.
        if (problem && problem->empty()) *problem = std::move(what);
    };
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Doubled braces are taken in pairs from the left: "{{0}}" comes out as "{0}", and
        // "{{{0}}}" with the argument 5 as "{5}".
        if (c == '}') {
            if (i + 1 < text.size() && text[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            report("a \"}\" that closes nothing");
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const size_t close = text.find('}', i + 1);
        const size_t nextOpen = text.find('{', i + 1);
        // Another "{" before the next "}" means this one is stray. Just one character is consumed,
        // so in "{a {0}" the later placeholder is still filled.
        if (close == std::string_view::npos || nextOpen < close) {
            report("a \"{\" that is never closed");
            out += '{';
            ++i;
            continue;
        }
        const std::string_view whole = text.substr(i, close - i + 1);
        const std::string_view inside = text.substr(i + 1, close - i - 1);
        // Moves past the placeholder now, so the failure branches below can copy it and continue.
        i = close + 1;
        // index[,alignment][:format]
        const size_t colon = inside.find(':');
        // The colon is cut before a comma is looked for, so the comma in "{0:#,##0}" stays part of
        // the format instead of starting an alignment.
        std::string_view head = inside.substr(0, colon);
        std::string_view format = colon == std::string_view::npos ? "" : inside.substr(colon + 1);
        const size_t comma = head.find(',');
        std::string_view indexText = head.substr(0, comma);
        int index = -1, alignment = 0;
        // from_chars accepts a minus sign, so this digit test is what keeps a negative index away
        // from args. A number too big for int fails through ec.
        bool readable = !indexText.empty() &&
                        indexText.find_first_not_of("0123456789") == std::string_view::npos;
        if (readable) {
            auto [end, ec] =
                std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
            readable = ec == std::errc();
        }
        if (readable && comma != std::string_view::npos) {
            std::string_view a = head.substr(comma + 1);
            auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), alignment);
            // Both ends of the range are checked, so padding stays below 1000 characters whatever
            // the text asks for.
            readable = !a.empty() && ec == std::errc() && end == a.data() + a.size() &&
                       alignment > -1000 && alignment < 1000;
        }
        if (!readable) {
            report("\"" + std::string(whole) + "\" is not a placeholder");
            out += whole;
            continue;
        }
        if (index >= static_cast<int>(args.size())) {
            report("no argument for \"" + std::string(whole) + "\"");
            out += whole;
            continue;
        }
        std::string value;
        if (!args[index].Write(format, culture, value)) {
            report("\"" + std::string(whole) + "\" has an unknown format");
            out += whole;
            continue;
        }
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        const size_t length = CodePoints(value);
        // A value longer than the width is kept whole. "ab" becomes "ab  " under "{0,-4}" and "
        // ab" under "{0,4}".
        if (length < width) {
            const std::string pad(width - length, ' ');
            value = alignment < 0 ? value + pad : pad + value;
        }
        // The value is appended without another scan, so braces inside an argument are plain
        // characters.
        out += value;
    }
    return out;
}

}  // namespace yondo
