/*
 * Converts line breaks to and from a printable mark and tests UTF-8 text for Chinese characters or
 * ASCII letters. Both conversions go through ReplaceAll, which builds a new string. The round trip
 * is not exact: a lone "\n" comes back as "\r\n".
 */
#include "framework/localization/LocalizedUtil.h"

namespace yondo {

namespace {

// Scans left to right and does not rescan what it has inserted. `from` must not be empty, as pos
// would then stop advancing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        const size_t found = text.find(from, pos);
        if (found == std::string_view::npos) break;
        out.append(text.substr(pos, found - pos)).append(to);
        pos = found + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace

std::string LocalizedUtil::ReplaceNewLine(std::string_view text) {
    // The pair goes first: replacing "\r" before it would turn one "\r\n" into two marks.
    std::string out = ReplaceAll(text, "\r\n", NEWLINE_PLACEHOLDER);
    out = ReplaceAll(out, "\r", NEWLINE_PLACEHOLDER);
    return ReplaceAll(out, "\n", NEWLINE_PLACEHOLDER);
}

std::string LocalizedUtil::RecoverNewLine(std::string_view text) {
    return ReplaceAll(text, NEWLINE_PLACEHOLDER, "\r\n");
}

bool LocalizedUtil::ContainChinese(std::string_view utf8) {
    // U+4E00..U+9FA5 are three bytes: E4 B8 80 .. E9 BE A5.
    for (size_t i = 0; i + 2 < utf8.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if ((b0 & 0xF0) != 0xE0) continue;
        const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
        const auto b2 = static_cast<unsigned char>(utf8[i + 2]);
        if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) continue;
        // Joins 4, 6 and 6 payload bits: E4 B8 80 gives 0x4000 + 0xE00 + 0 = 0x4E00, the first
        // character accepted.
        const unsigned c = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
        if (c >= 0x4E00 && c <= 0x9FA5) return true;
    }
    return false;
}

bool LocalizedUtil::ContainChineseOrEnglish(std::string_view utf8) {
    for (char c : utf8) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    }
    return ContainChinese(utf8);
}

}  // namespace yondo
