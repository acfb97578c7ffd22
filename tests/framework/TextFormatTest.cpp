/*
 * Checks how FormatText fills numbered placeholders in a text from a list of arguments and a
 * culture. One table sets the exact output beside a fragment of the reported problem, and shows
 * that a placeholder that cannot be filled stays as written while the others are still filled. A
 * second table holds the text and the arguments fixed and changes the culture, so that only the
 * decimal and grouping marks may differ.
 */
#include "framework/localization/TextFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace yondo;

namespace {

// Every row formats one text; none may throw, whatever the text or the arguments.
TEST(TextFormatTest, PlaceholdersFormatsAndBrokenTexts) {
    struct Case {
        const char* text;
        std::vector<FormatArg> args;
        const char* expected;
        const char* problem;  // a fragment of the problem reported, "" for none
    };
    // Ties round to the even digit: 2.5 under F0 gives 2, and 1.25 under 0.0 gives 1.2. A negative
    // value that rounds to zero loses its sign, as -0.001 under F2 does. A positive width pads on
    // the left and a negative one on the right: two Chinese characters at width -4 get two spaces.
    // D formats need an integer, so D2 refuses 1.5.
    const Case cases[] = {
        {"Level {0}", {12}, "Level 12", ""},
        {"{1} of {0}, {1} again", {"a", "b"}, "b of a, b again", ""},
        {"{0}", {std::int64_t(-42)}, "-42", ""},
        {"{0}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808", ""},
        {"{0}", {true}, "True", ""},
        // Fractions: the shortest text that reads back, floats as floats.
        {"{0}", {1.5}, "1.5", ""},
        {"{0}", {0.1f}, "0.1", ""},
        {"{0}", {100.0f}, "100", ""},
        {"{0}", {2.5e20}, "2.5e+20", ""},
        // Formats.
        {"{0:F2}", {99.987}, "99.99", ""},
        {"{0:F0}", {2.5}, "2", ""},
        {"{0:F}", {3}, "3.00", ""},
        {"{0:F2}", {-0.001}, "0.00", ""},
        {"{0:N0}", {1234567}, "1,234,567", ""},
        {"{0:N1}", {-1234.56}, "-1,234.6", ""},
        {"{0:D3}", {7}, "007", ""},
        {"{0:D3}", {-7}, "-007", ""},
        {"x{0:0.0}", {1.25f}, "x1.2", ""},
        {"{0:0.##}", {2.5}, "2.5", ""},
        {"{0:0.##}", {2.0}, "2", ""},
        {"{0:#,##0}", {1234.4}, "1,234", ""},
        {"{0:F2}", {"text"}, "text", ""},  // texts ignore formats
        // Alignment counts characters, not bytes.
        {"[{0,5}]", {42}, "[   42]", ""},
        {"[{0,-4}]", {"金币"}, "[金币  ]", ""},
        // Escaped braces.
        {"{{0}} is {0}", {1}, "{0} is 1", ""},
        {"}}{{", {1}, "}{", ""},
        // Broken: left as written, with the reason.
        {"{1}", {1}, "{1}", "no argument for \"{1}\""},
        {"{0} and {3}", {1, 2}, "1 and {3}", "no argument"},
        {"50% {off", {1}, "50% {off", "never closed"},
        {"{0 {0}", {1}, "{0 1", "never closed"},
        {"a } b {0}", {1}, "a } b 1", "closes nothing"},
        {"{name}", {1}, "{name}", "is not a placeholder"},
        {"{}", {1}, "{}", "is not a placeholder"},
        {"{-1}", {1}, "{-1}", "is not a placeholder"},
        {"{0,x}", {1}, "{0,x}", "is not a placeholder"},
        {"{99999999999}", {1}, "{99999999999}", "is not a placeholder"},
        {"{0:Q}", {1}, "{0:Q}", "unknown format"},
        {"{0:D2}", {1.5}, "{0:D2}", "unknown format"},
        {"{0:F999}", {1.5}, "{0:F999}", "unknown format"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each row starts with an empty string; the check for no
        // problem depends on that.
        std::string problem;
        EXPECT_EQ(FormatText(c.text, c.args, CultureInfo::Get("en-US"), &problem), c.expected)
            << c.text;
        if (*c.problem) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
        } else {
            EXPECT_EQ(problem, "") << c.text;
        }
    }
}

TEST(TextFormatTest, CulturesChangeOnlyTheMarks) {
    struct Case {
        const char* culture;
        const char* expected;
    };
    const Case cases[] = {
        {"en-US", "1.5|1,234,567.89|-0.25"}, {"zh-TW", "1.5|1,234,567.89|-0.25"},
        {"de-DE", "1,5|1.234.567,89|-0,25"}, {"ru-RU", "1,5|1\u00a0234\u00a0567,89|-0,25"},
        {"xx-XX", "1.5|1,234,567.89|-0.25"},  // unknown: en-US
    };
    for (const Case& c : cases) {
        const std::vector<FormatArg> args = {1.5, 1234567.891, -0.25};
        // The problem argument is left out: a caller that does not want the reason need not pass a
        // string for it.
        EXPECT_EQ(FormatText("{0}|{1:N2}|{2:F2}", args, CultureInfo::Get(c.culture)), c.expected)
            << c.culture;
    }
}

}  // namespace
