#include <gtest/gtest.h>

#include <map>

#include "engine/render/TextLayout.h"

namespace engine {
namespace {

// Text of every line, runs joined, for comparing layouts at a glance.
std::vector<std::string> Lines(const TextLayout& layout) {
    std::vector<std::string> lines;
    float top = 1e30f;
    for (const TextRun& run : layout.runs) {
        if (run.top != top) lines.emplace_back(), top = run.top;
        lines.back() += run.text;
    }
    return lines;
}

// At size 20 the stand-in font is 11 px per Latin character, 20 px per CJK
// character and 26 px per line.
struct WrapCase {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> lines;
};

TEST(RenderTextLayout, BreaksLinesLikeAReaderExpects) {
    const WrapCase cases[] = {
        {"fits on one line", "Tap to play", 200, {"Tap to play"}},
        {"breaks at the space", "Tap to play", 70, {"Tap to", "play"}},
        {"spaces at a break vanish", "aaa    bbb", 40, {"aaa", "bbb"}},
        {"newline always breaks", "one\ntwo", 500, {"one", "two"}},
        {"empty line kept", "a\n\nb", 500, {"a", "", "b"}},
        {"CJK breaks between characters",
         "\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c",
         45,
         {"\xe4\xbd\xa0\xe5\xa5\xbd", "\xe4\xb8\x96\xe7\x95\x8c"}},  // 你好 / 世界
        {"closing punctuation stays on the line",
         "\xe4\xbd\xa0\xe5\xa5\xbd\xef\xbc\x8c\xe4\xb8\x96",
         45,
         {"\xe4\xbd\xa0", "\xe5\xa5\xbd\xef\xbc\x8c", "\xe4\xb8\x96"}},  // 你 / 好， / 世
        {"latin next to CJK may break", "OK\xe5\xa5\xbd", 30, {"OK", "\xe5\xa5\xbd"}},
        {"a word wider than the box splits", "abcdefghij", 35, {"abc", "def", "ghi", "j"}},
        {"no wrap width keeps one line", "Tap to play", 0, {"Tap to play"}},
        // Malformed bytes are kept as text, never read as the characters they imitate.
        {"overlong newline is no break",
         "ab\xc0\x8a"
         "cd",
         500,
         {"ab\xc0\x8a"
          "cd"}},
        {"overlong carriage return is kept",
         "ab\xc0\x8d"
         "cd",
         500,
         {"ab\xc0\x8d"
          "cd"}},
        {"cut-off sequence at the end", "ab\xe4\xbd", 500, {"ab\xe4\xbd"}},
    };
    ApproxFontMetrics metrics;
    for (const WrapCase& c : cases) {
        TextStyle style;
        style.fontSize = 20;
        style.wrap = c.width > 0;
        TextLayout layout = LayOutText(c.text, style, {0, 0, c.width, 100}, metrics);
        std::vector<std::string> got = Lines(layout);
        // Empty lines have no runs; count them from the layout instead.
        EXPECT_EQ(layout.lineCount, static_cast<int>(c.lines.size())) << c.name;
        std::vector<std::string> want;
        for (const std::string& l : c.lines) {
            if (!l.empty()) want.push_back(l);
        }
        EXPECT_EQ(got, want) << c.name;
        for (const TextRun& run : layout.runs) {
            if (c.width > 0) {
                EXPECT_LE(run.x + run.width, c.width + 1e-3) << c.name << ": " << run.text;
            }
        }
    }
}

TEST(RenderTextLayout, AlignmentPlacesTheBlockInTheRectangle) {
    ApproxFontMetrics metrics;
    const Rect box{100, 200, 300, 200};  // x 100..400, y 200..400
    struct Case {
        TextAnchor anchor;
        float x, top;
    } cases[] = {
        {TextAnchor::UpperLeft, 100, 400},
        {TextAnchor::MiddleCenter, 250 - 16.5f, 300 + 13},
        {TextAnchor::LowerRight, 400 - 33, 200 + 26},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.fontSize = 20;
        style.alignment = c.anchor;
        TextLayout layout = LayOutText("abc", style, box, metrics);
        ASSERT_EQ(layout.runs.size(), 1u);
        EXPECT_NEAR(layout.runs[0].x, c.x, 1e-3) << static_cast<int>(c.anchor);
        EXPECT_NEAR(layout.runs[0].top, c.top, 1e-3) << static_cast<int>(c.anchor);
    }
}

TEST(RenderTextLayout, RichTextColoursRunsAndKeepsUnknownTags) {
    ApproxFontMetrics metrics;
    TextStyle style;
    style.fontSize = 20;
    style.color = {1, 1, 1, 0.5f};
    TextLayout layout = LayOutText("Get <color=#FF0000>50</color> <b>coins</b> <size=3>now", style,
                                   {0, 0, 1000, 100}, metrics);
    ASSERT_EQ(layout.runs.size(), 5u);
    EXPECT_EQ(layout.runs[0].text, "Get ");
    EXPECT_EQ(layout.runs[1].text, "50");
    EXPECT_EQ(layout.runs[1].color, (Color{1, 0, 0, 0.5f}));  // the style's alpha still applies
    EXPECT_EQ(layout.runs[2].text, " ");
    EXPECT_EQ(layout.runs[2].color, style.color);
    EXPECT_EQ(layout.runs[3].text, "coins");
    EXPECT_TRUE(layout.runs[3].bold);
    // Plain again after the tags close, showing the tag it does not understand.
    EXPECT_EQ(layout.runs[4].text, " <size=3>now");
    EXPECT_FALSE(layout.runs[4].bold);
    EXPECT_NEAR(layout.runs[4].x, layout.runs[3].x + layout.runs[3].width, 1e-3);

    // With rich text off, tags are text.
    style.richText = false;
    TextLayout raw = LayOutText("<b>x</b>", style, {0, 0, 1000, 100}, metrics);
    ASSERT_EQ(raw.runs.size(), 1u);
    EXPECT_EQ(raw.runs[0].text, "<b>x</b>");
}

// A font whose whole strings come out wider than their words measured one
// by one, as real fonts do once widths are rounded to pixels.
class RoundingMetrics : public FontMetrics {
public:
    float Advance(std::string_view text, float, bool, std::string_view) override {
        return text.empty() ? 0 : 10.0f * text.size() + (text.size() - 1);
    }
    float LineHeight(float, std::string_view) override { return 20; }
};

TEST(RenderTextLayout, RunsStartWhereTheRunBeforeThemEndsAsDrawn) {
    RoundingMetrics metrics;
    TextStyle style;
    const char* texts[] = {"ab cd <color=#FF0000>ef gh</color> ij",
                           "<b>x</b>yy zz <color=red>w</color>"};
    for (const char* text : texts) {
        for (TextAnchor anchor :
             {TextAnchor::UpperLeft, TextAnchor::UpperCenter, TextAnchor::UpperRight}) {
            style.alignment = anchor;
            TextLayout layout = LayOutText(text, style, {0, 0, 1000, 100}, metrics);
            ASSERT_GE(layout.runs.size(), 2u) << text;
            float drawn = 0;
            for (size_t i = 0; i < layout.runs.size(); ++i) {
                const TextRun& run = layout.runs[i];
                EXPECT_FLOAT_EQ(run.width, metrics.Advance(run.text, 0, false, "")) << text;
                if (i > 0) {
                    const TextRun& prev = layout.runs[i - 1];
                    EXPECT_FLOAT_EQ(run.x, prev.x + prev.width) << text << ": " << run.text;
                }
                drawn += run.width;
            }
            // Alignment uses the drawn width too: a right-aligned line ends at the edge.
            if (anchor == TextAnchor::UpperRight) {
                EXPECT_FLOAT_EQ(layout.runs.back().x + layout.runs.back().width, 1000) << text;
            }
            EXPECT_FLOAT_EQ(layout.width, drawn) << text;
        }
    }
}

TEST(RenderTextLayout, WrappedLinesFitAsDrawn) {
    RoundingMetrics metrics;  // "aa bb" is 54 wide drawn, its words only 52
    TextStyle style;
    for (float width : {53.0f, 54.0f, 90.0f}) {
        TextLayout layout =
            LayOutText("aa bb cc <color=red>dd ee</color> ff", style, {0, 0, width, 100}, metrics);
        std::map<float, float> lineWidths;  // top -> drawn width
        for (const TextRun& run : layout.runs) lineWidths[run.top] += run.width;
        for (auto [top, w] : lineWidths)
            EXPECT_LE(w, width) << "box " << width << ", line at " << top;
        if (width == 54) {
            EXPECT_EQ(layout.lineCount, 3);  // "aa bb", "cc dd", "ee ff"
        }
    }
}

TEST(RenderTextLayout, MeasureMatchesTheLaidOutBlock) {
    ApproxFontMetrics metrics;
    TextStyle style;
    style.fontSize = 20;
    style.lineSpacing = 1.5f;
    Vec2 one = MeasureTextSize("abcd", style, 0, metrics);
    EXPECT_NEAR(one.x, 44, 1e-3);
    EXPECT_NEAR(one.y, 39, 1e-3);
    Vec2 wrapped = MeasureTextSize("ab cd", style, 30, metrics);
    EXPECT_NEAR(wrapped.x, 22, 1e-3);
    EXPECT_NEAR(wrapped.y, 78, 1e-3);
    // Broken UTF-8 is measured byte by byte rather than read past the end.
    Vec2 broken = MeasureTextSize("\xe4\xbd", style, 0, metrics);
    EXPECT_GT(broken.x, 0);
}

}  // namespace
}  // namespace engine
