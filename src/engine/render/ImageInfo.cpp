/*
 * Finds a picture's native size, and for SVG its slice border, from the leading bytes alone, with
 * no image decoder or XML parser. ReadImageInfo loads the head of a file and hands it to the PNG
 * or SVG reader. The SVG path isolates the root tag's attribute text, then looks up single
 * attributes in it and turns their values into numbers. The helpers pass string_views into the
 * caller's buffer, so that buffer must outlive them; the returned ImageInfo holds plain values and
 * does not depend on it. Bad input yields an empty optional, not an exception.
 */
#include "engine/render/ImageInfo.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Parses a leading number with an optional unit into pixels (96 per inch,
// as SVG renderers count them). Percentages and unknown units give nothing.
std::optional<float> ParseLength(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc()) return std::nullopt;
    // Whatever follows the number is the unit. Only its trailing spaces are trimmed, so "12px "
    // parses, while "12 px" keeps its inner space, matches no unit and gives nothing.
    std::string_view unit(end, s.data() + s.size() - end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) {
        unit.remove_suffix(1);
    }
    float perUnit = 0;
    if (unit.empty() || unit == "px")
        perUnit = 1;
    else if (unit == "pt")
        perUnit = 96.0f / 72.0f;
    else if (unit == "pc")
        perUnit = 16.0f;
    else if (unit == "in")
        perUnit = 96.0f;
    else if (unit == "cm")
        perUnit = 96.0f / 2.54f;
    else if (unit == "mm")
        perUnit = 96.0f / 25.4f;
    else
        return std::nullopt;
    // For example, "12pt" gives 12 * 96 / 72 = 16 pixels.
    return value * perUnit;
}

// Whitespace- or comma-separated numbers.
std::vector<float> ParseNumbers(std::string_view s) {
    std::vector<float> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ',')) ++i;
        if (i >= s.size()) break;
        float v = 0;
        auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
        // One bad token discards the whole list, so callers can trust the count: "12px" reads 12,
        // then fails at "p" and returns no numbers.
        if (ec != std::errc()) return {};
        out.push_back(v);
        i = static_cast<size_t>(end - s.data());
    }
    return out;
}

// The text of the root <svg ...> start tag, skipping the prolog, comments and
// a doctype. Empty when there is none.
std::string_view FindRootTag(std::string_view text) {
    size_t pos = 0;
    while (true) {
        pos = text.find('<', pos);
        if (pos == std::string_view::npos) return {};
        std::string_view rest = text.substr(pos);
        // Comments must be tested before the general "<!" case, because a comment may contain ">"
        // and ends only at "-->".
        if (rest.starts_with("<!--")) {
            size_t end = text.find("-->", pos + 4);
            if (end == std::string_view::npos) return {};
            pos = end + 3;
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            size_t end = text.find('>', pos);
            if (end == std::string_view::npos) return {};
            pos = end + 1;
        } else {
            size_t end = text.find('>', pos);
            if (end == std::string_view::npos) return {};
            std::string_view tag = text.substr(pos + 1, end - pos - 1);
            // "svg" or a prefixed "svg:svg", followed by a separator.
            size_t nameEnd = 0;
            while (nameEnd < tag.size() &&
                   !std::isspace(static_cast<unsigned char>(tag[nameEnd])) && tag[nameEnd] != '/') {
                ++nameEnd;
            }
            std::string_view name = tag.substr(0, nameEnd);
            // The first real element has to be the root, so an HTML page or other XML is rejected
            // here without searching deeper.
            if (name != "svg" && !name.ends_with(":svg")) return {};
            // For a bare "<svg>" this view is empty but still points into the text, unlike the
            // null view returned on failure. ReadSvgInfo relies on that difference.
            return tag.substr(nameEnd);
        }
    }
}

// The value of attribute `name` in a start tag's attribute text.
std::optional<std::string_view> Attribute(std::string_view attrs, std::string_view name) {
    size_t i = 0;
    while (i < attrs.size()) {
        while (i < attrs.size() &&
               (std::isspace(static_cast<unsigned char>(attrs[i])) || attrs[i] == '/'))
            ++i;
        size_t nameStart = i;
        while (i < attrs.size() && attrs[i] != '=' &&
               !std::isspace(static_cast<unsigned char>(attrs[i])))
            ++i;
        std::string_view attrName = attrs.substr(nameStart, i - nameStart);
        while (i < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
        if (i >= attrs.size() || attrs[i] != '=') {
            // The name can be empty here only at the end of the text, after trailing spaces or the
            // "/" of a self-closing tag.
            if (attrName.empty()) return std::nullopt;
            continue;  // a bare attribute without a value
        }
        ++i;
        while (i < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
        if (i >= attrs.size()) return std::nullopt;
        char quote = attrs[i];
        if (quote != '"' && quote != '\'') return std::nullopt;
        size_t end = attrs.find(quote, i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view value = attrs.substr(i + 1, end - i - 1);
        i = end + 1;
        // Names are compared only after the quoted value has been stepped over, so text inside
        // another attribute's value is never taken for a name. The match is exact and
        // case-sensitive.
        if (attrName == name) return value;
    }
    return std::nullopt;
}

// The caller must ensure that at + 3 is inside `b`. Each byte goes through uint8_t first, since a
// signed char of 0x80 or more would otherwise sign-extend and corrupt the higher bits.
uint32_t BigEndian32(std::string_view b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

}  // namespace

std::optional<ImageInfo> ReadSvgInfo(std::string_view svgText) {
    std::string_view attrs = FindRootTag(svgText);
    if (attrs.data() == nullptr) return std::nullopt;
    ImageInfo info;
    info.format = ImageFormat::Svg;
    std::optional<float> w, h;
    if (auto v = Attribute(attrs, "width")) w = ParseLength(*v);
    if (auto v = Attribute(attrs, "height")) h = ParseLength(*v);
    // A length such as "100%" parses to nothing and so falls back to the viewBox just like a
    // missing one. With width 200 and viewBox "0 0 100 50", the height becomes 200 * 50 / 100 =
    // 100.
    if (!w || !h) {
        auto box = Attribute(attrs, "viewBox");
        std::vector<float> n = box ? ParseNumbers(*box) : std::vector<float>{};
        if (n.size() == 4) {
            // With only one of width/height given, the other follows the box's aspect.
            if (w && n[2] > 0)
                h = *w * n[3] / n[2];
            else if (h && n[3] > 0)
                w = *h * n[2] / n[3];
            else
                w = n[2], h = n[3];
        }
    }
    if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
    info.width = *w;
    info.height = *h;
    if (auto v = Attribute(attrs, "data-border")) {
        std::vector<float> n = ParseNumbers(*v);
        SliceBorder& s = info.border;
        // SliceBorder's fields run left, bottom, right, top, while the attribute starts at the top
        // and goes clockwise, hence the shuffled indices. "1 2 3 4" gives top 1, right 2, bottom
        // 3, left 4; three values mean top, sides, bottom.
        switch (n.size()) {
            case 1:
                s = {n[0], n[0], n[0], n[0]};
                break;
            case 2:
                s = {n[1], n[0], n[1], n[0]};
                break;
            case 3:
                s = {n[1], n[2], n[1], n[0]};
                break;
            case 4:
                s = {n[3], n[2], n[1], n[0]};
                break;
            default:
                break;  // malformed: no border rather than a wrong one
        }
        // One negative edge drops the whole border, but the picture keeps its size.
        if (s.left < 0 || s.right < 0 || s.top < 0 || s.bottom < 0) s = {};
    }
    return info;
}

std::optional<ImageInfo> ReadPngInfo(std::string_view bytes) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // The 24 bytes cover the signature (0-7), the chunk length (8-11), its type (12-15), the width
    // (16-19) and the height (20-23). This check keeps the substr and both BigEndian32 calls below
    // in range.
    if (bytes.size() < 24 || !bytes.starts_with(kSignature)) return std::nullopt;
    if (bytes.substr(12, 4) != "IHDR") return std::nullopt;
    uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    if (w == 0 || h == 0) return std::nullopt;
    ImageInfo info;
    info.format = ImageFormat::Png;
    info.width = static_cast<float>(w);
    info.height = static_cast<float>(h);
    return info;
}

std::optional<ImageInfo> ReadImageInfo(const std::string& path) {
    // Binary mode matters: newline translation on some platforms would alter the "\r\n" in the PNG
    // signature.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("render", "cannot open picture " + path);
        return std::nullopt;
    }
    // The root tag of our SVGs sits in the first few hundred bytes; a long
    // comment or metadata block ahead of it may push it further.
    std::string head(16384, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer sets the stream's fail state but still delivers its bytes.
    // Cutting to gcount() removes the zero padding, so the readers see only real content, and an
    // empty file becomes an empty string that yields no size.
    head.resize(static_cast<size_t>(in.gcount()));
    std::optional<ImageInfo> info =
        head.starts_with("\x89PNG") ? ReadPngInfo(head) : ReadSvgInfo(head);
    if (!info) Log::Warning("render", "no size in picture " + path);
    return info;
}

}  // namespace engine
