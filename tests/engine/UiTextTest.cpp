// Texts: rich text colour runs (nested, named, malformed tags shown as
// written), fades, and best fit.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace uitest;

namespace {

// One stretch of text in one colour. The tests copy LayOut's runs into this type so that whole
// vectors compare at once, and only text and colour can make a case fail.
struct ColorRun {
    std::string text;
    Color color;
    bool operator==(const ColorRun&) const = default;
};

// GoogleTest finds this operator when an EXPECT_EQ on runs fails and prints each as its text and r
// g b a, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ColorRun& r) {
    return out << '"' << r.text << "\" (" << r.color.r << ' ' << r.color.g << ' ' << r.color.b
               << ' ' << r.color.a << ')';
}

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
// Differs from the colours the tags ask for, so a run that fell back to the text's own colour
// can't pass for a tagged one.
constexpr Color kInk = Color::FromBytes(0x20, 0x30, 0x40);

struct RichCase {
    const char* what;
    std::string text;
    std::vector<ColorRun> runs;
};

class RichText : public ::testing::TestWithParam<RichCase> {};

// The box is far wider than the samples need, so that line wrapping does not split a run and only
// colour changes separate them.
TEST_P(RichText, SplitsIntoColouredRuns) {
    const RichCase& c = GetParam();
    Driver driver;
    Ref<GameObject> root = MakeCanvas(driver.GetScene(), "Canvas");
    Ref<Text> text = Box(driver.GetScene(), root, "Label", 0, 0, 2000, 100)->AddComponent<Text>();
    text->SetText(c.text);
    text->SetColor(kInk);
    Renderer& renderer = driver.GetEngine().GetGraphics().GetRenderer();
    std::vector<ColorRun> runs;
    for (const TextRun& r : text->LayOut(renderer, {0, 0, 2000, 100}).runs) {
        runs.push_back({r.text, r.color});
    }
    EXPECT_EQ(runs, c.runs) << c.what;
}

// The nested case needs the outer colours remembered: the first closing tag goes back to red for
// "c", the second to the ink for "d". The malformed samples each expect a single run holding the
// whole string, since a tag that isn't understood must neither vanish nor cut the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichText,
    ::testing::Values(
        RichCase{"plain text takes the text's colour", "Level 12", {{"Level 12", kInk}}},
        RichCase{"a coloured word",
                 "Get <color=#FF0000>50</color> coins",
                 {{"Get ", kInk}, {"50", kRed}, {" coins", kInk}}},
        RichCase{"nested tags return to the outer colour",
                 "<color=#FF0000>a<color=#00FF00>b</color>c</color>d",
                 {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", kInk}}},
        RichCase{"colour names and quotes",
                 "<color=red>x</color><color=\"#00ff00\">y</color>",
                 {{"x", kRed}, {"y", kGreen}}},
        RichCase{
            "an unknown colour is shown as written", "<color=nope>x", {{"<color=nope>x", kInk}}},
        RichCase{"a tag never closed by '>' is text",
                 "a <color=#FF0000 b",
                 {{"a <color=#FF0000 b", kInk}}},
        RichCase{"comparisons are not tags", "1 < 2 > 0", {{"1 < 2 > 0", kInk}}},
        RichCase{"an unclosed colour runs to the end", "<color=#00FF00>go", {{"go", kGreen}}}),
    [](const ::testing::TestParamInfo<RichCase>& info) {
        // Test names may not hold spaces or punctuation, so cases are numbered and the description
        // goes into the failure message instead.
        return "Case" + std::to_string(info.index);
    });

TEST(Text, RichTextOffShowsTheTags) {
    Driver driver;
    Ref<GameObject> root = MakeCanvas(driver.GetScene(), "Canvas");
    Ref<Text> text = Box(driver.GetScene(), root, "Label", 0, 0, 2000, 100)->AddComponent<Text>();
    text->SetText("<color=red>x</color>");
    text->SetRichText(false);
    Renderer& renderer = driver.GetEngine().GetGraphics().GetRenderer();
    TextLayout layout = text->LayOut(renderer, {0, 0, 2000, 100});
    // ASSERT rather than EXPECT, because the next line indexes the first run and must not be
    // reached when there is none.
    ASSERT_EQ(layout.runs.size(), 1u);
    EXPECT_EQ(layout.runs[0].text, "<color=red>x</color>");
}

// The tag gives only red, green and blue, so the run's alpha has to come from the text: both "a"
// and the red "b" must end up at 0.5.
TEST(Text, FadingTheTextFadesTaggedRunsToo) {
    Driver driver;
    Ref<GameObject> root = MakeCanvas(driver.GetScene(), "Canvas");
    Ref<Text> text = Box(driver.GetScene(), root, "Label", 0, 0, 600, 100)->AddComponent<Text>();
    text->SetText("a<color=#FF0000>b</color>");
    text->SetColor({1, 1, 1, 0.5f});
    Renderer& renderer = driver.GetEngine().GetGraphics().GetRenderer();
    for (const TextRun& r : text->LayOut(renderer, {0, 0, 600, 100}).runs) {
        EXPECT_FLOAT_EQ(r.color.a, 0.5f) << r.text;
    }
}

TEST(Text, BestFitShrinksUntilTheTextFits) {
    Driver driver;
    Ref<GameObject> root = MakeCanvas(driver.GetScene(), "Canvas");
    Ref<Text> text = Box(driver.GetScene(), root, "Label", 0, 0, 200, 60)->AddComponent<Text>();
    text->SetText("Collect three stars on every level to open the golden tube");
    text->SetFontSize(40);
    Renderer& renderer = driver.GetEngine().GetGraphics().GetRenderer();
    Rect box{0, 0, 200, 60};
    EXPECT_EQ(text->FittedFontSize(renderer, box), 40);  // off: the text overflows

    // The second argument is the smallest size the fitting may go down to. The size set earlier,
    // 40, stays the upper limit.
    text->SetBestFit(true, 8);
    float size = text->FittedFontSize(renderer, box);
    EXPECT_LT(size, 40);
    EXPECT_GE(size, 8);
    // Works on a copy of the style, so trying other sizes here leaves the text itself alone.
    TextStyle style = text->GetStyle();
    style.fontSize = size;
    // Measured with wrapping at the box's width of 200, then the height is held against the box's
    // 60. Together with the next check this pins the result: the size found fits, and one pixel
    // more does not.
    EXPECT_LE(renderer.MeasureText(text->GetText(), style, 200).y, 60);
    style.fontSize = size + 1;  // the largest size that fits
    EXPECT_GT(renderer.MeasureText(text->GetText(), style, 200).y, 60);

    // Short text keeps its size.
    text->SetText("OK");
    // Best fit is still on here. It only shrinks, so two letters with room to spare are not blown
    // up beyond 40.
    EXPECT_EQ(text->FittedFontSize(renderer, box), 40);
}

}  // namespace

TEST(Text, DriverReadsWhatThePlayerSees) {
    Driver driver;
    Ref<GameObject> root = MakeCanvas(driver.GetScene(), "Canvas");
    Ref<GameObject> label = Box(driver.GetScene(), root, "Label", 0, 0, 200, 100);
    Ref<Text> text = label->AddComponent<Text>();
    text->SetText("<color=#FF0000>3</color> stars\nLevel <color=green>12</color>");
    // Colour tags are gone, the lines stay; a label is found from its parent's path too.
    EXPECT_EQ(driver.GetText("Canvas/Label"), "3 stars\nLevel 12");
    // The canvas object has no text of its own, so the answer comes from the label below it.
    EXPECT_EQ(driver.GetText("Canvas"), "3 stars\nLevel 12");
    // With rich text off the driver has nothing to strip, and the tags come back as part of the
    // text.
    text->SetRichText(false);
    text->SetText("<b>x</b>");
    EXPECT_EQ(driver.GetText("Canvas/Label"), "<b>x</b>");
}
