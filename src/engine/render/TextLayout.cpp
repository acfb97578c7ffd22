#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

namespace engine {
namespace {

// The character at byte i and its length in bytes. Broken, overlong and
// surrogate sequences read as one byte of U+FFFD: an overlong "\r" or "\n"
// must not act as one, and nothing reads past the text.
uint32_t NextChar(std::string_view s, size_t i, size_t* len) {
    auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i + k])); };
    uint32_t lead = b(0);
    *len = 1;
    if (lead < 0x80) return lead;
    size_t n = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0xFFFD;
    uint32_t c = lead & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (b(k) & 0x3F);
    }
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
    *len = n;
    return c;
}

// Characters a line may break before and after, and which take a full em.
bool IsWide(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

// Closing punctuation that must not start a line: it stays with what precedes it.
bool IsClosing(uint32_t c) {
    switch (c) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1B:
        case 0xFF1A:
        case 0xFF09:
        case 0x300D:
        case 0x300F:
        case 0x300B:
        case 0x3011:
        case ',':
        case '.':
        case '!':
        case '?':
        case ';':
        case ':':
        case ')':
            return true;
        default:
            return false;
    }
}

struct Span {
    std::string text;
    Color color;
    bool bold = false;
};

// A <color=...> value, quoted or not.
bool ParseColor(std::string_view v, Color& out) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return Color::Parse(v, out);
}

// Splits rich text into spans. A tag that is not understood stays as text, so
// a stray "<" in a message is shown rather than swallowed.
std::vector<Span> ParseSpans(std::string_view text, const TextStyle& style) {
    std::vector<Span> spans;
    std::vector<Color> colors{style.color};
    int boldDepth = style.bold ? 1 : 0;
    Span current{"", style.color, style.bold};
    auto flush = [&] {
        if (!current.text.empty()) spans.push_back(current);
        current.text.clear();
        current.color = colors.back();
        current.bold = boldDepth > 0;
    };
    size_t nextClose = text.find('>');
    size_t i = 0;
    while (i < text.size()) {
        if (style.richText && text[i] == '<') {
            // The next '>' is looked up again only once passed, so a text full
            // of '<' costs one scan, not one per '<'.
            if (nextClose != std::string_view::npos && nextClose < i) nextClose = text.find('>', i);
            size_t end = nextClose;
            if (end != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, end - i - 1);
                bool handled = true;
                Color c;
                if (tag.starts_with("color=") && ParseColor(tag.substr(6), c)) {
                    flush();
                    // The tag sets rgb and alpha; the style's alpha still fades the whole text.
                    c.a *= style.color.a;
                    colors.push_back(c);
                } else if (tag == "/color") {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag == "b") {
                    flush();
                    ++boldDepth;
                } else if (tag == "/b") {
                    flush();
                    if (boldDepth > (style.bold ? 1 : 0)) --boldDepth;
                } else if (tag == "i" || tag == "/i") {
                    // No italic face is loaded; the tag is dropped, its text kept.
                } else {
                    handled = false;
                }
                if (handled) {
                    current.color = colors.back();
                    current.bold = boldDepth > 0;
                    i = end + 1;
                    continue;
                }
            }
        }
        current.text += text[i];
        ++i;
    }
    flush();
    return spans;
}

// An unbreakable piece: a word, a run of spaces, one CJK character (with the
// closing punctuation that follows it) or a line break.
struct Token {
    size_t span = 0;
    std::string text;
    bool space = false;
    bool newline = false;
    bool wide = false;
    float width = 0;
};

std::vector<Token> Tokenize(const std::vector<Span>& spans) {
    std::vector<Token> tokens;
    for (size_t s = 0; s < spans.size(); ++s) {
        std::string_view t = spans[s].text;
        size_t i = 0;
        while (i < t.size()) {
            size_t len = 1;
            uint32_t c = NextChar(t, i, &len);
            std::string_view piece = t.substr(i, len);
            i += len;
            if (c == '\r') continue;
            if (c == '\n') {
                tokens.push_back({s, "", false, true, false});
                continue;
            }
            bool space = c == ' ' || c == '\t' || c == 0x3000;
            bool wide = IsWide(c) && !IsClosing(c);
            Token* last = tokens.empty() || tokens.back().newline ? nullptr : &tokens.back();
            bool join = false;
            if (last) {
                if (IsClosing(c) && !last->space)
                    join = true;  // even across a colour change
                else if (last->span == s && !wide && !last->wide && last->space == space)
                    join = true;
            }
            if (join)
                last->text.append(piece);
            else
                tokens.push_back({s, std::string(piece), space, false, wide});
        }
    }
    return tokens;
}

struct Line {
    std::vector<Token> tokens;
    float width = 0;  // as drawn: every run measured whole
    // The runs so far: finished ones summed, the last one's text kept to measure it whole.
    float closedWidth = 0;
    std::string openRun;
    size_t openSpan = SIZE_MAX;
};

// Splits a token too wide for any line into pieces that fit, one character at least.
std::vector<Token> SplitToken(const Token& token, const Span& span, float fontSize, float maxWidth,
                              FontMetrics& metrics, std::string_view font) {
    std::vector<Token> out;
    Token piece{token.span, "", false, false, false};
    std::string_view t = token.text;
    size_t i = 0;
    // Character by character, so a very long word (a pasted link) costs one
    // measure per character rather than one per prefix; kerning across the
    // cut is lost, which a break there loses anyway.
    while (i < t.size()) {
        size_t len = 1;
        NextChar(t, i, &len);
        std::string_view ch = t.substr(i, len);
        float w = metrics.Advance(ch, fontSize, span.bold, font);
        if (piece.width + w > maxWidth && !piece.text.empty()) {
            out.push_back(piece);
            piece.text.clear();
            piece.width = 0;
        }
        piece.text.append(ch);
        piece.width += w;
        i += len;
    }
    if (!piece.text.empty()) out.push_back(piece);
    return out;
}

std::vector<Line> BreakLines(std::vector<Token> tokens, const std::vector<Span>& spans,
                             float fontSize, float wrapWidth, FontMetrics& metrics,
                             std::string_view font) {
    auto measure = [&](std::string_view text, size_t span) {
        return metrics.Advance(text, fontSize, spans[span].bold, font);
    };
    // The width a line would have with `tok` added, measured the way it will
    // be drawn, so rounding in the words cannot push a line past the edge.
    auto widthWith = [&](const Line& line, const Token& tok) {
        if (line.openSpan == tok.span)
            return line.closedWidth + measure(line.openRun + tok.text, tok.span);
        return line.width + tok.width;
    };
    auto append = [&](Line& line, Token tok) {
        if (line.openSpan == tok.span) {
            line.openRun += tok.text;
        } else {
            line.closedWidth = line.width;
            line.openRun = tok.text;
            line.openSpan = tok.span;
        }
        line.width = line.closedWidth + measure(line.openRun, tok.span);
        line.tokens.push_back(std::move(tok));
    };
    std::vector<Line> lines(1);
    for (Token& tok : tokens) {
        if (!tok.newline) tok.width = measure(tok.text, tok.span);
    }
    for (size_t k = 0; k < tokens.size(); ++k) {
        Token& tok = tokens[k];
        Line* line = &lines.back();
        if (tok.newline) {
            lines.emplace_back();
            continue;
        }
        if (wrapWidth > 0 && !tok.space && widthWith(*line, tok) > wrapWidth) {
            // Spaces at the end of a broken line are dropped (the line is
            // measured again when it is placed).
            while (!line->tokens.empty() && line->tokens.back().space) line->tokens.pop_back();
            if (!line->tokens.empty()) {
                lines.emplace_back();
                line = &lines.back();
            }
            if (tok.width > wrapWidth) {
                std::vector<Token> pieces =
                    SplitToken(tok, spans[tok.span], fontSize, wrapWidth, metrics, font);
                for (size_t p = 0; p < pieces.size(); ++p) {
                    if (p > 0) {
                        lines.emplace_back();
                        line = &lines.back();
                    }
                    append(*line, std::move(pieces[p]));
                }
                continue;
            }
        }
        // A line broken by wrapping does not start with the space that caused it.
        if (tok.space && wrapWidth > 0 && line->tokens.empty() && lines.size() > 1 && k > 0 &&
            !tokens[k - 1].newline) {
            continue;
        }
        append(*line, tok);
    }
    // Trailing spaces do not count towards alignment.
    for (Line& line : lines) {
        while (!line.tokens.empty() && line.tokens.back().space) line.tokens.pop_back();
    }
    return lines;
}

}  // namespace

float ApproxFontMetrics::Advance(std::string_view text, float fontSize, bool bold,
                                 std::string_view) {
    float em = 0;
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        em += IsWide(NextChar(text, i, &len)) ? 1.0f : 0.55f;
        i += len;
    }
    return em * fontSize * (bold ? 1.05f : 1.0f);
}

float ApproxFontMetrics::LineHeight(float fontSize, std::string_view) {
    return fontSize * 1.3f;
}

TextLayout LayOutText(std::string_view text, const TextStyle& style, const Rect& rect,
                      FontMetrics& metrics) {
    TextLayout out;
    std::vector<Span> spans = ParseSpans(text, style);
    float wrapWidth = style.wrap ? std::max(rect.width, 1.0f) : 0.0f;
    std::vector<Line> lines =
        BreakLines(Tokenize(spans), spans, style.fontSize, wrapWidth, metrics, style.font);
    float lineHeight = metrics.LineHeight(style.fontSize, style.font) * style.lineSpacing;
    out.lineCount = static_cast<int>(lines.size());
    out.height = lineHeight * static_cast<float>(lines.size());
    int anchor = static_cast<int>(style.alignment);
    int column = anchor % 3, row = anchor / 3;
    float top = row == 0   ? rect.YMax()
                : row == 1 ? rect.CenterY() + out.height * 0.5f
                           : rect.y + out.height;
    for (const Line& line : lines) {
        // Neighbouring tokens of one span become one run: fewer, longer
        // textures. Each run is measured whole, as it will be drawn: summing
        // its words' rounded widths comes out short, and the next run would
        // cover the space before it.
        size_t firstRun = out.runs.size();
        for (const Token& tok : line.tokens) {
            const Span& span = spans[tok.span];
            TextRun* last = out.runs.size() > firstRun ? &out.runs.back() : nullptr;
            if (last && last->color == span.color && last->bold == span.bold) {
                last->text += tok.text;
            } else {
                out.runs.push_back({tok.text, span.color, span.bold, 0, top, 0, lineHeight});
            }
        }
        float width = 0;
        for (size_t r = firstRun; r < out.runs.size(); ++r) {
            TextRun& run = out.runs[r];
            run.width = metrics.Advance(run.text, style.fontSize, run.bold, style.font);
            width += run.width;
        }
        out.width = std::max(out.width, width);
        float x = column == 0   ? rect.x
                  : column == 1 ? rect.CenterX() - width * 0.5f
                                : rect.XMax() - width;
        for (size_t r = firstRun; r < out.runs.size(); ++r) {
            out.runs[r].x = x;
            x += out.runs[r].width;
        }
        top -= lineHeight;
    }
    return out;
}

Vec2 MeasureTextSize(std::string_view text, const TextStyle& style, float wrapWidth,
                     FontMetrics& metrics) {
    TextStyle s = style;
    s.wrap = wrapWidth > 0;
    s.alignment = TextAnchor::UpperLeft;
    TextLayout layout = LayOutText(text, s, {0, 0, std::max(wrapWidth, 0.0f), 0}, metrics);
    return {layout.width, layout.height};
}

}  // namespace engine
