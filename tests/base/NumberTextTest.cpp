/*
 * Pins down how numbers turn into text and back, and how out-of-range numbers are narrowed. Most
 * tests walk a table of cases and compare exact results, so each row records one rule of the
 * functions under test. The tables share no state and the tests can run in any order. The parsers
 * return optionals, so a refused text is told apart from a parsed zero. Integer text that does not
 * fit is refused, real text that does not fit becomes infinity or zero, and numeric casts clamp to
 * the nearest limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/NumberCast.h"
#include "base/NumberText.h"

using namespace yondo;

TEST(NumberText, FloatsPrintShortestAndReadBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // The text must be just long enough to give the same float back. One third needs eight digits,
    // because 0.3333333 would read back as a neighbouring float.
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.1f, "0.1"},
        {99.99f, "99.99"},
        {1.0f / 3.0f, "0.33333334"},
        {1e20f, "1E+20"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFloat(c.value), c.text);
        auto back = ParseFloat(c.text);
        // Stops the test on a failed parse, since the lines below dereference the optional.
        ASSERT_TRUE(back) << c.text;
        // Zero and minus zero compare equal, so only the sign bit shows that "-0" kept its sign.
        EXPECT_EQ(std::signbit(*back), std::signbit(c.value)) << c.text;
        EXPECT_EQ(*back, c.value) << c.text;
    }
    EXPECT_EQ(FormatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
    // NaN is unequal even to itself, so it cannot be a row in the table above and needs isnan.
    EXPECT_TRUE(std::isnan(*ParseFloat("NaN")));
    EXPECT_EQ(FormatDouble(0.1), "0.1");
    EXPECT_EQ(ParseDouble(FormatDouble(1.0 / 3.0)), 1.0 / 3.0);
}

TEST(NumberText, DisplayFormats) {
    struct Case {
        float value;
        const char* format;
        const char* text;
    };
    // More decimals than any format may ask for, as a pattern.
    const std::string tooManyDecimals = "0." + std::string(450, '0');
    // In the patterns, '0' forces a digit and '#' drops a needless zero: 2 under "0.##" gives "2",
    // and 0.5 under "#.##" gives ".5". A format that is unknown or asks for too many decimals
    // gives empty text, not a shortened number. The last row keeps just a pointer, so the long
    // pattern must outlive the table.
    const Case cases[] = {
        {2.5f, "F2", "2.50"},
        {2.5f, "F0", "3"},  // halves round away from zero
        {-2.5f, "F0", "-3"},
        {0.125f, "F2", "0.13"},   // an exact half in binary
        {2.675f, "F2", "2.67"},   // just below the half as a float
        {9.999f, "F2", "10.00"},  // carry into the whole part
        {1.5f, "F", "1.50"},
        {-0.001f, "F2", "0.00"},  // no "-0.00"
        {1234567.0f, "N0", "1,234,567"},
        {1234.5f, "N1", "1,234.5"},
        {-1234.5f, "N2", "-1,234.50"},
        {2.5f, "0.00", "2.50"},
        {2.5f, "0.##", "2.5"},
        {2.0f, "0.##", "2"},
        {0.5f, "#.##", ".5"},
        {1234.5f, "#,##0.0", "1,234.5"},
        {3.0f, "G", "3"},
        {3.0f, "", "3"},
        {3.0f, "X4", ""},  // unknown
        {0.5f, "F100", ""},
        {0.5f, tooManyDecimals.c_str(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.value, c.format), c.text) << c.value << " " << c.format;
}

TEST(NumberText, IntegersParseStrictly) {
    struct Case {
        const char* text;
        std::optional<int32_t> as32;
        std::optional<int64_t> as64;
    };
    // Whitespace around the number, line ends included, and a single sign are accepted; anything
    // left over refuses the whole text.
    const Case cases[] = {
        {"42", 42, 42},
        {"  -7 \r\n", -7, -7},
        {"+5", 5, 5},
        {"2147483647", INT32_MAX, INT32_MAX},
        {"-2147483648", INT32_MIN, INT32_MIN},
        {"2147483648", std::nullopt, 2147483648LL},  // too big for 32 bits: no parse
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"3.5", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" ", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseInt32(c.text), c.as32) << c.text;
        EXPECT_EQ(ParseInt64(c.text), c.as64) << c.text;
    }
}

TEST(NumberText, RealsAndBoolsParse) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        // Owns its text, unlike the other tables, because one row is put together at run time.
        std::string text;
        std::optional<float> value;
    };
    const Case cases[] = {
        {"99.99", 99.99f},
        {" 1.5 ", 1.5f},
        {"+2", 2.0f},
        {"-1E+20", -1e20f},
        {"1e40", inf},  // beyond the float range
        {"-1e40", -inf},
        {"1e-50", 0.0f},  // below it
        {"0." + std::string(60, '0') + "1", 0.0f},
        {"-Infinity", -inf},
        {"infinity", inf},
        {"1.5.2", std::nullopt},
        {"1,5", std::nullopt},
        {"", std::nullopt},
        {"--1", std::nullopt},
        {"e5", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseFloat(c.text), c.value) << c.text;
    EXPECT_EQ(ParseDouble("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDouble("1e-400"), 0.0);

    struct BoolCase {
        const char* text;
        std::optional<bool> value;
    };
    // Case and outer spaces are ignored, but numbers and other words are refused rather than read
    // as true.
    const BoolCase bools[] = {{"True", true},      {"false", false},      {" TRUE ", true},
                              {"1", std::nullopt}, {"yes", std::nullopt}, {"", std::nullopt}};
    for (const BoolCase& c : bools) EXPECT_EQ(ParseBool(c.text), c.value) << c.text;
}

TEST(NumberCast, OutOfRangeConversionsSaturate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int32_t as32;
        int64_t as64;
    };
    // Fractions are cut toward zero, so -3.9 gives -3, and NaN gives 0. The rows at 2147483647 and
    // 2147483648 sit on either side of the 32-bit limit.
    const Case cases[] = {
        {3.9, 3, 3},
        {-3.9, -3, -3},
        {nan, 0, 0},
        {inf, INT32_MAX, INT64_MAX},
        {-inf, INT32_MIN, INT64_MIN},
        {2147483647.0, INT32_MAX, 2147483647LL},
        {2147483648.0, INT32_MAX, 2147483648LL},
        {-2147483648.0, INT32_MIN, -2147483648LL},
        {-2147483649.0, INT32_MIN, -2147483649LL},
        {9.3e18, INT32_MAX, INT64_MAX},
        {-9.3e18, INT32_MIN, INT64_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToInt32(c.value), c.as32) << c.value;
        EXPECT_EQ(ToInt64(c.value), c.as64) << c.value;
    }
    // INT32_MAX has no exact float, the nearest being 2147483648, so float sources are checked
    // apart from doubles.
    EXPECT_EQ(SaturatingCast<int32_t>(3e9f), INT32_MAX);
    EXPECT_EQ(SaturatingCast<int64_t>(std::numeric_limits<float>::quiet_NaN()), 0);

    struct Narrow {
        int64_t value;
        int32_t low;
    };
    // Here the value wraps instead of clamping: 0x100000005 loses its upper half and leaves 5,
    // while 0x80000000 sets just the sign bit and becomes INT32_MIN.
    const Narrow narrows[] = {
        {5, 5},         {-1, -1}, {0x100000005LL, 5}, {0x80000000LL, INT32_MIN}, {0xFFFFFFFFLL, -1},
        {INT64_MIN, 0},
    };
    for (const Narrow& n : narrows) EXPECT_EQ(LowBits32(n.value), n.low) << n.value;
}
