// The JSON reader and writer: text in, compact text or an error message out.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "JsonMessageOf.h"
#include "framework/json/Json.h"

using namespace yondo;

namespace {

std::string Compact(std::string_view text) {
    JPtr<JToken> root = JToken::Parse(text);
    return root ? root->ToString() : "<none>";
}

// The parsed tree is thrown away. Input that parses gives "<no error>", as the row "[1] " shows,
// so success cannot pass for a message.
std::string ErrorOf(std::string_view text) {
    return MessageOf([&] { JToken::Parse(text); });
}

// An input and the exact compact text expected from it. Inputs mostly use single quotes to spare
// escapes in the C++ source; the output has double quotes.
struct RoundTrip {
    const char* in;
    const char* out;
};

class JsonRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(JsonRoundTrip, CompactText) {
    EXPECT_EQ(Compact(GetParam().in), GetParam().out) << GetParam().in;
}

// Number rows show both the chosen width and the digits kept. 123456789.0 is held as a float and
// prints with 7 digits as 1.234568E+08, while 1e39 is too large for a float and becomes a double.
// A floating value that prints without an exponent keeps its point, so 1E2 comes out as 100.0 and
// not as an integer.
INSTANTIATE_TEST_SUITE_P(
    Reader, JsonRoundTrip,
    testing::Values(
        // Shapes and blanks
        RoundTrip{"{}", "{}"}, RoundTrip{"[]", "[]"},
        RoundTrip{" {\t'a' :\r\n[ 1 , 2 ]\v\f} ", "{\"a\":[1,2]}"}, RoundTrip{"", "<none>"},
        RoundTrip{" \n\t ", "<none>"}, RoundTrip{"// only a comment\n", "<none>"},
        RoundTrip{"{'a':1,/* between */'b':2}", "{\"a\":1,\"b\":2}"},
        RoundTrip{"[1, // to the end of the line\n 2]", "[1,2]"},
        RoundTrip{"{'a':{'b':[true,false,null]}}", "{\"a\":{\"b\":[true,false,null]}}"},
        // Text after the root is not read, even when it is not JSON
        RoundTrip{"[1] trailing }} garbage", "[1]"},
        // Duplicate keys keep the first position and the last value
        RoundTrip{"{'a':1,'b':2,'a':3}", "{\"a\":3,\"b\":2}"},
        // Numbers: width by text, float and double text forms
        RoundTrip{"[7,-7,0,-0]", "[7,-7,0,0]"},
        RoundTrip{"[2147483647,2147483648]", "[2147483647,2147483648]"},
        RoundTrip{"[-9223372036854775808,9223372036854775807]",
                  "[-9223372036854775808,9223372036854775807]"},
        RoundTrip{"{'v':0.1}", "{\"v\":0.1}"}, RoundTrip{"{'v':2.0}", "{\"v\":2.0}"},
        RoundTrip{"{'v':1e39}", "{\"v\":1E+39}"}, RoundTrip{"[1e20]", "[1E+20]"},
        RoundTrip{"[1.5e-5,0.0001]", "[1.5E-05,0.0001]"},
        RoundTrip{"[3.0,-0.5,1E2]", "[3.0,-0.5,100.0]"},
        RoundTrip{"[123456789.0]", "[1.234568E+08]"}, RoundTrip{"[0.123456789]", "[0.1234568]"},
        RoundTrip{"[1.23456789012345678e300]", "[1.23456789012346E+300]"},
        // Next to the largest double, 15 digits would round past it and the text
        // could not be read back: such values keep the digits they need.
        RoundTrip{"[1.7976931348623157e308,-1.7976931348623157e308]",
                  "[1.7976931348623157E+308,-1.7976931348623157E+308]"},
        RoundTrip{"[1.79769313486231e308]", "[1.79769313486231E+308]"},
        // Below a float's normal range a float would keep only a few bits: a double
        RoundTrip{"[7.04e-46,-1e-40]", "[7.04E-46,-1E-40]"},
        // Strings: escapes in, ASCII-only escapes out
        RoundTrip{"['\\u00e9\\n']", "[\"\\u00E9\\n\"]"},
        RoundTrip{"[\"\xC3\xA9/\"]", "[\"\\u00E9/\"]"},
        RoundTrip{"['\\/\\b\\f\\r\\t\\\\\\\"\\'']", "[\"/\\b\\f\\r\\t\\\\\\\"'\"]"},
        RoundTrip{"['say \"hi\"']", "[\"say \\\"hi\\\"\"]"}, RoundTrip{"[\"it's\"]", "[\"it's\"]"},
        RoundTrip{"['\\u0001\\u007f']", "[\"\\u0001\\u007F\"]"},
        // Outside the BMP: two escapes out, a pair of escapes joined in
        RoundTrip{"[\"\xF0\x9F\x98\x80\"]", "[\"\\uD83D\\uDE00\"]"},
        RoundTrip{"['\\ud83d\\ude00']", "[\"\\uD83D\\uDE00\"]"},
        // Lone surrogates survive a round trip
        RoundTrip{"['\\ud800x','\\udc00','\\ud800\\ud800']",
                  "[\"\\uD800x\",\"\\uDC00\",\"\\uD800\\uD800\"]"},
        RoundTrip{"['\\ud800\\n','\\ud800\\ud83d\\ude00','\\ude00\\ud83d','a\\ud800']",
                  "[\"\\uD800\\n\",\"\\uD800\\uD83D\\uDE00\",\"\\uDE00\\uD83D\",\"a\\uD800\"]"},
        // Escapes after a long plain start, and a long decoded string
        RoundTrip{"[\"0123456789012345678901234567890123456789012345678901234567890123456789\\t\","
                  "\"\\t\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xFF\"]",
                  "[\"0123456789012345678901234567890123456789012345678901234567890123456789\\t\","
                  "\"\\t\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00"
                  "E9\\u00E9\\u00E9\\u00E9"
                  "\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u"
                  "00E9\\u00E9\\u00E9\\u00E9\\u00E9"
                  "\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u"
                  "00E9\\u00E9\\u00E9\\u00E9\\u00E9\\u00E9\\uFFFD\"]"},
        // Malformed UTF-8 becomes the replacement character
        RoundTrip{"[\"a\xFF"
                  "b\"]",
                  "[\"a\\uFFFDb\"]"},
        RoundTrip{"[\"\xED\xA0\x80\"]", "[\"\\uFFFD\\uFFFD\\uFFFD\"]"}));

// An input and the whole message it must cause; the comparison is for equality, so a change of
// wording breaks these rows.
struct Failure {
    const char* in;
    const char* message;
};

class JsonFailure : public testing::TestWithParam<Failure> {};

TEST_P(JsonFailure, Message) {
    EXPECT_EQ(ErrorOf(GetParam().in), GetParam().message) << GetParam().in;
}

// The message depends on how the input fails. "[tr" ends too early, "[tru]" has a character that
// cannot continue the token, and "[1}" has a complete token in the wrong place. In "[01]" the 0 is
// already a whole number, so the 1 after it is the invalid character. 9223372036854775808 is one
// more than a signed 64-bit integer can hold.
INSTANTIATE_TEST_SUITE_P(
    Reader, JsonFailure,
    testing::Values(
        // Input ends inside the root
        Failure{"{'a':1", "Input doesn't evaluate to proper JSON text"},
        Failure{"['abc", "Input doesn't evaluate to proper JSON text"},
        Failure{"[1,", "Input doesn't evaluate to proper JSON text"},
        Failure{"{'a'", "Input doesn't evaluate to proper JSON text"},
        Failure{"[tr", "Input doesn't evaluate to proper JSON text"},
        Failure{"[1 /* open", "Input doesn't evaluate to proper JSON text"},
        Failure{"['\\u12", "Input doesn't evaluate to proper JSON text"},
        Failure{"[-", "Input doesn't evaluate to proper JSON text"},
        // The root must be a container
        Failure{"5", "Invalid token '5' in input string"},
        Failure{"'text'", "Invalid token ''text'' in input string"},
        Failure{"null", "Invalid token 'null' in input string"},
        Failure{"]", "Invalid token ']' in input string"},
        // Grammar
        Failure{"[1,]", "Invalid token ']' in input string"},
        Failure{"[1 2]", "Invalid token '2' in input string"},
        Failure{"{1:2}", "Invalid token '1' in input string"},
        Failure{"{'a':1,}", "Invalid token '}' in input string"},
        Failure{"{'a',1}", "Invalid token ',' in input string"},
        Failure{"[1}", "Invalid token '}' in input string"},
        Failure{"{'a':1]", "Invalid token ']' in input string"},
        Failure{"[,1]", "Invalid token ',' in input string"},
        Failure{"{'a'::1}", "Invalid token ':' in input string"},
        // Characters no token allows
        Failure{"[@]", "Invalid character '@' in input string"},
        Failure{"[tru]", "Invalid character ']' in input string"},
        Failure{"[nul1]", "Invalid character '1' in input string"},
        Failure{"[01]", "Invalid character '1' in input string"},
        Failure{"[1.]", "Invalid character ']' in input string"},
        Failure{"[1e]", "Invalid character ']' in input string"},
        Failure{"[+1]", "Invalid character '+' in input string"},
        Failure{"[.5]", "Invalid character '.' in input string"},
        Failure{"['\\x']", "Invalid character 'x' in input string"},
        Failure{"['\\u12G4']", "Invalid character 'G' in input string"},
        Failure{"['tab\there']", "Invalid character '\t' in input string"},
        Failure{"[1] ", "<no error>"}, Failure{"[1 / 2]", "Invalid character ' ' in input string"},
        Failure{"[\xC3\xA9]", "Invalid character '\xC3\xA9' in input string"},
        // Numbers no node can hold
        Failure{"[1e400]", "Invalid token '1e400' in input string"},
        Failure{"[9223372036854775808]", "Invalid token '9223372036854775808' in input string"}));

TEST(JsonReader, NumberClassesFollowTheText) {
    struct Case {
        const char* text;
        JsonToken token;
    };
    // A point or an exponent makes a number floating even if its value is whole, as with 2E0.
    // Integers become Long just outside the 32-bit range: -2147483648 still fits, -2147483649 does
    // not.
    const Case cases[] = {
        {"[7]", JsonToken::Int},
        {"[3000000000]", JsonToken::Long},
        {"[-2147483648]", JsonToken::Int},
        {"[-2147483649]", JsonToken::Long},
        {"[0.1]", JsonToken::Float},
        {"[1e38]", JsonToken::Float},
        {"[1e39]", JsonToken::Double},
        {"[2E0]", JsonToken::Float},
        {"[1e-50]", JsonToken::Double},
        // The ends of a float's normal range
        {"[3.4028235e38]", JsonToken::Float},
        {"[3.4028236e38]", JsonToken::Double},
        {"[1.17549435e-38]", JsonToken::Float},
        {"[1.1754942e-38]", JsonToken::Double},
        {"[7.04e-46]", JsonToken::Double},
        {"[-0.0]", JsonToken::Float},
    };
    for (const auto& c : cases) {
        JsonReader reader(c.text);
        // The first Read takes the opening bracket, the second the number under test.
        ASSERT_TRUE(reader.Read());
        ASSERT_TRUE(reader.Read());
        EXPECT_EQ(reader.Token(), c.token) << c.text;
    }
}

// The reader's floats are the nearest ones to the text, the writer's digits
// those of the general format at 7 and 15 digits, for values of every
// magnitude (the quick paths of both give way to exact ones next to halves).
TEST(JsonNumbers, FloatsReadNearestAndWriteAsTheGeneralFormat) {
    std::mt19937_64 rng(11);
    // The longest text has a sign, one digit, a point, 24 more digits and an exponent such as
    // e+308: 32 characters, so 64 leave room.
    char text[64];
    for (int i = 0; i < 100000; ++i) {
        uint64_t bits = rng();
        float f;
        double d;
        // The low 32 bits become the float and all 64 the double. Raw bits spread the values over
        // every exponent, which a uniform range of numbers would not do.
        uint32_t low = static_cast<uint32_t>(bits);
        std::memcpy(&f, &low, sizeof(f));
        std::memcpy(&d, &bits, sizeof(d));
        // Infinity and NaN have no JSON number. Doubles beyond 1e308 are left out because rounding
        // to a few digits can carry them past the largest double: 1.79e308 with one decimal
        // becomes 1.8e308.
        if (!std::isfinite(f) || !std::isfinite(d) || std::abs(d) > 1e308) continue;
        // Both sides of the point halfway to the next float, and the point itself.
        double next = std::nextafter(f, std::numeric_limits<float>::infinity());
        // The sum is formed in double, where the midpoint of two neighbouring floats is exact. In
        // float it would round to one of them and the tie would be lost.
        double half = (static_cast<double>(f) + next) / 2;
        // The four values are the float itself, the exact tie, the double one step from the tie
        // towards zero, and an unrelated double that is often outside the float range.
        for (double v : {static_cast<double>(f), half, std::nextafter(half, 0.0), d}) {
            // Between 1 and 24 digits follow the point, so some texts cut the value short and
            // others carry more digits than a double needs.
            std::snprintf(text, sizeof(text), "%.*e", 1 + static_cast<int>(rng() % 24), v);
            float want = 0;
            // from_chars is the reference, as it gives the float nearest to the text. When the
            // value is out of range it reports an error and leaves want at 0.
            bool fits = std::from_chars(text, text + std::strlen(text), want).ec == std::errc();
            std::string document = "[" + std::string(text) + "]";
            JsonReader reader(document);
            reader.Read();
            reader.Read();
            if (reader.Token() == JsonToken::Float) {
                ASSERT_EQ(reader.FloatValue(), want) << text;
            } else {
                // A token other than Float is right only if no normal float could hold the value.
                // min() is the smallest positive normal float here, not the most negative one.
                ASSERT_FALSE(fits && std::abs(want) >= std::numeric_limits<float>::min()) << text;
            }
        }
        // The float is checked at 7 significant digits and the double at 15, with printf's %G as
        // the reference.
        for (auto [v, digits] : {std::pair{static_cast<double>(f), 7}, std::pair{d, 15}}) {
            std::snprintf(text, sizeof(text), "%.*G", digits, v);
            ASSERT_EQ(FormatFloating(v, digits, false), text) << v;
        }
    }
}

// The reader keeps well-formed UTF-8 and replaces each byte of anything else,
// wherever the character falls and whether the string is a view of the text
// (no escape) or decoded (an escape first), also right before the closing
// quote and the end of the text.
TEST(JsonReader, Utf8IsCheckedTheSameAnywhereInAString) {
    // Raw bytes put into a string, and the escapes they must come out as.
    struct Piece {
        const char* in;
        const char* out;
    };
    const Piece pieces[] = {
        {"\xC2\x80", "\\u0080"},
        {"\xDF\xBF", "\\u07FF"},
        {"\xE0\xA0\x80", "\\u0800"},
        {"\xED\x9F\xBF", "\\uD7FF"},
        {"\xEE\x80\x80", "\\uE000"},
        {"\xF0\x90\x80\x80", "\\uD800\\uDC00"},
        {"\xF4\x8F\xBF\xBF", "\\uDBFF\\uDFFF"},
        {"\xED\xA0\x80", "\\uFFFD\\uFFFD\\uFFFD"},
        {"\xC1\xBF", "\\uFFFD\\uFFFD"},
        {"\xE0\x9F\xBF", "\\uFFFD\\uFFFD\\uFFFD"},
        {"\xF0\x8F\xBF\xBF", "\\uFFFD\\uFFFD\\uFFFD\\uFFFD"},
        {"\xF4\x90\x80\x80", "\\uFFFD\\uFFFD\\uFFFD\\uFFFD"},
        {"\xF8\x80", "\\uFFFD\\uFFFD"},
        {"\xE4\xB8", "\\uFFFD\\uFFFD"},
        {"\xF0\x9F\x98"
         "a",
         "\\uFFFD\\uFFFD\\uFFFDa"},
    };
    for (const Piece& piece : pieces) {
        // The second value is a backslash and an n, not a line feed. The writer prints that escape
        // in the same form, so one string serves both the input and the expected text.
        for (const char* escape : {"", "\\n"}) {
            // Shifts of 0 to 9 put the piece at every offset of an 8-byte word, and past it.
            for (size_t before = 0; before < 10; ++before) {
                for (size_t after : {size_t{0}, size_t{2}, size_t{11}}) {
                    std::string text = "[\"" + std::string(escape) + std::string(before, 'x') +
                                       piece.in + std::string(after, 'y') + "\"]";
                    std::string want = "[\"" + std::string(escape) + std::string(before, 'x') +
                                       piece.out + std::string(after, 'y') + "\"]";
                    EXPECT_EQ(Compact(text), want) << piece.out << escape << " after " << before;
                }
            }
        }
    }
}

TEST(JsonReader, TokensOfADocumentThenEnd) {
    // The text after the root is a valid array on purpose: the token list must still end with
    // ObjectEnd.
    JsonReader reader("{'a':[1,'s',true,null,2.5]} [9]");
    std::vector<JsonToken> tokens;
    while (reader.Read()) tokens.push_back(reader.Token());
    using T = JsonToken;
    EXPECT_EQ(tokens,
              (std::vector<T>{T::ObjectStart, T::PropertyName, T::ArrayStart, T::Int, T::String,
                              T::Boolean, T::Null, T::Float, T::ArrayEnd, T::ObjectEnd}));
    EXPECT_TRUE(reader.EndOfJson());
    // Reading on after the end keeps returning false; it neither throws nor starts on the second
    // array.
    EXPECT_FALSE(reader.Read());
}

TEST(JsonReader, OptionsTurnOffCommentsAndSingleQuotes) {
    JsonReader noComments("[1 /* c */]");
    noComments.SetAllowComments(false);
    noComments.Read();
    noComments.Read();
    // The first two calls took the bracket and the 1, so this third one is the first to meet the
    // comment.
    EXPECT_THROW(noComments.Read(), JsonException);

    JsonReader noSingle("['a']");
    noSingle.SetAllowSingleQuotedStrings(false);
    noSingle.Read();
    try {
        noSingle.Read();
        FAIL() << "single quotes were accepted";
    } catch (const JsonException& e) {
        // The rejected character is itself a quote, hence three in a row: one from the input
        // between the two of the message.
        EXPECT_STREQ(e.what(), "Invalid character ''' in input string");
    }
}

TEST(JsonReader, DepthLimitFailsCleanlyInsteadOfOverflowing) {
    // Nesting of exactly MAX_DEPTH is still accepted; the limit refuses only the next level.
    std::string ok(JsonReader::MAX_DEPTH, '[');
    ok += std::string(JsonReader::MAX_DEPTH, ']');
    EXPECT_NO_THROW(JToken::Parse(ok));

    // Far deeper than any stack would take if the parser recursed freely.
    std::string deep(200000, '[');
    EXPECT_EQ(ErrorOf(deep), "Input nests deeper than 512 levels");
    // An object must begin with a name, so the second brace is already a wrong token. The grammar
    // error comes long before the depth limit is reached.
    EXPECT_EQ(ErrorOf(std::string(JsonReader::MAX_DEPTH + 1, '{')),
              "Invalid token '{' in input string");
    std::string objects;
    // With names in between, every brace stands where a value may. The loop runs MAX_DEPTH + 1
    // times, so the last object is one level too deep.
    for (int i = 0; i <= JsonReader::MAX_DEPTH; ++i) objects += "{'a':";
    EXPECT_EQ(ErrorOf(objects), "Input nests deeper than 512 levels");
}

TEST(JsonReader, SkipValueJumpsOverAWholeContainer) {
    JsonReader reader("[{'x':[1,{'y':2}]},7]");
    reader.Read();
    reader.Read();
    // Two reads have brought the reader to the inner opening brace. Skipping ends at the brace
    // that matches it, not at the first one closed, so the next Read gives the 7.
    reader.SkipValue();
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.Token(), JsonToken::Int);
    EXPECT_EQ(reader.IntValue(), 7);
}

// [SECTION] Writer

TEST(JsonWriter, PrettyFormUsesTabsAndLineFeeds) {
    auto root = JToken::Parse("{'a':{'b':[1,{}]},'e':[]}");
    // An empty container still puts its closing bracket on a new line, indented to its own level:
    // the inner {} becomes a brace, a line feed, three tabs and a brace.
    EXPECT_EQ(
        root->ToFormatString(),
        "{\n\t\"a\": {\n\t\t\"b\": [\n\t\t\t1,\n\t\t\t{\n\t\t\t}\n\t\t]\n\t},\n\t\"e\": [\n\t]\n}");
    EXPECT_EQ(JArray::New()->ToFormatString(), "[\n]");
}

TEST(JsonWriter, ValidationNamesTheMistake) {
    using Step = void (*)(JsonWriter&);
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. In each row the
        // last call is the one meant to throw, but the test compares only the message and cannot
        // tell which call threw.
        Step steps;
        const char* message;
    };
    // Scalars and containers fail with different words in the same spot: without a name inside an
    // object, a container gives "Expected a property" and a scalar "Can't add a value here".
    const Case cases[] = {
        {"second root",
         [](JsonWriter& w) {
             w.WriteArrayStart();
             w.WriteArrayEnd();
             w.WriteArrayStart();
         },
         "A complete JSON symbol has already been written"},
        {"value after root",
         [](JsonWriter& w) {
             w.WriteObjectStart();
             w.WriteObjectEnd();
             w.Write(1);
         },
         "A complete JSON symbol has already been written"},
        {"close array in object",
         [](JsonWriter& w) {
             w.WriteObjectStart();
             w.WriteArrayEnd();
         },
         "Can't close an array here"},
        {"close object in array",
         [](JsonWriter& w) {
             w.WriteArrayStart();
             w.WriteObjectEnd();
         },
         "Can't close an object here"},
        {"close object awaiting value",
         [](JsonWriter& w) {
             w.WriteObjectStart();
             w.WritePropertyName("a");
             w.WriteObjectEnd();
         },
         "Can't close an object here"},
        {"container without name",
         [](JsonWriter& w) {
             w.WriteObjectStart();
             w.WriteArrayStart();
         },
         "Expected a property"},
        {"name in array",
         [](JsonWriter& w) {
             w.WriteArrayStart();
             w.WritePropertyName("a");
         },
         "Can't add a property here"},
        {"two names",
         [](JsonWriter& w) {
             w.WriteObjectStart();
             w.WritePropertyName("a");
             w.WritePropertyName("b");
         },
         "Can't add a property here"},
        {"lone scalar", [](JsonWriter& w) { w.Write(true); }, "Can't add a value here"},
        {"scalar without name",
         [](JsonWriter& w) {
             w.WriteObjectStart();
             w.Write("x");
         },
         "Can't add a value here"},
    };
    for (const auto& c : cases) {
        // Each case needs its own writer, since the one before was left in the middle of a
        // document.
        JsonWriter writer;
        try {
            c.steps(writer);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const JsonException& e) {
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
    }
}

TEST(JsonWriter, WritesEveryValueKindAndResets) {
    JsonWriter writer;
    writer.WriteObjectStart();
    writer.WritePropertyName("i");
    writer.Write(int32_t{-3});
    writer.WritePropertyName("l");
    // 2 to the power of 40 is 1099511627776, which would be lost if the value passed through 32
    // bits.
    writer.Write(int64_t{1} << 40);
    writer.WritePropertyName("u");
    // The largest unsigned 64-bit value; handled as a signed one it would print as -1.
    writer.Write(uint64_t{18446744073709551615u});
    writer.WritePropertyName("f");
    writer.Write(3.0f);
    writer.WritePropertyName("d");
    writer.Write(0.25);
    writer.WritePropertyName("s");
    // The cast gives the null pointer a string type; a null string is written as null, not as "".
    writer.Write(static_cast<const char*>(nullptr));
    writer.WritePropertyName("b");
    writer.Write(false);
    writer.WriteObjectEnd();
    EXPECT_EQ(writer.ToString(),
              "{\"i\":-3,\"l\":1099511627776,\"u\":18446744073709551615,\"f\":3.0,\"d\":0.25,\"s\":"
              "null,\"b\":false}");
    // A finished root refuses a second one, so the writer can be used again only after Reset. The
    // exact "[]" below also shows that the old text is gone.
    writer.Reset();
    writer.WriteArrayStart();
    writer.WriteArrayEnd();
    EXPECT_EQ(writer.ToString(), "[]");
}

TEST(JsonWriter, StreamedTextIsTheSameText) {
    auto root = JToken::Parse("{'a':{'b':[1,2.5,'x',{}],'c':[]},'e':[[true,null],{'f':'g'}]}");
    for (bool pretty : {false, true}) {
        // This writer has no sink and keeps all of its text, which makes it the reference for the
        // streamed runs.
        JsonWriter whole;
        whole.SetPrettyPrint(pretty);
        root->Write(whole);
        // Blocks of 1 and 7 are far smaller than the document, while 4096 is larger than all of
        // it, so there the text must still arrive in full after the final Flush.
        for (size_t block : {1, 7, 4096}) {
            std::string streamed;
            JsonWriter writer;
            writer.SetPrettyPrint(pretty);
            // The sink holds streamed by reference. That string is declared before the writer and
            // so outlives it.
            writer.SetSink([&](std::string_view text) { streamed += text; }, block);
            root->Write(writer);
            // Text that has not filled a block may still wait in the writer; without this call the
            // end of the document could be missing.
            writer.Flush();
            EXPECT_EQ(streamed, whole.Text()) << "pretty " << pretty << ", block " << block;
            EXPECT_EQ(writer.Text(), "");
        }
    }
}

// Escapes grow the text past its own length, in any mix and at any place
// (the output makes room as it goes).
TEST(JsonWriter, EscapesOfAnyMixAndLengthWriteWhole) {
    struct Piece {
        const char* in;
        const char* out;
    };
    // The pieces are joined in random order, so none may merge with its neighbour. Each is a
    // complete character or the byte FF, which can never be part of a sequence. A cut sequence
    // added here could join with the next piece and spoil the expected text.
    const Piece pieces[] = {
        {"a", "a"},
        {"plain words ", "plain words "},
        {"\xF0\x9F\x8E\x89", "\\uD83C\\uDF89"},
        {"\x01", "\\u0001"},
        {"\n", "\\n"},
        {"\xFF", "\\uFFFD"},
        {"\xC3\xA9", "\\u00E9"},
        {"\"", "\\\""},
    };
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        std::string in;
        std::string want = "[\"";
        // From 0 to 199 pieces; zero also checks that an empty string comes out as "".
        int count = static_cast<int>(rng() % 200);
        // Some rounds are all escapes, the worst case for room.
        int kinds = round % 3 == 0 ? 1 : 8;
        for (int i = 0; i < count; ++i) {
            // Index 2 is the emoji, which grows from 4 bytes to 12 characters. 199 of them turn
            // 796 bytes into 2388 characters.
            const Piece& piece = pieces[kinds == 1 ? 2 : rng() % 8];
            in += piece.in;
            want += piece.out;
        }
        want += "\"]";
        auto array = JArray::New();
        array->Add(JString::New(in));
        EXPECT_EQ(array->ToString(), want) << round;
    }
}

// Each character at every place in the word-at-a-time scan and at the very
// end: the longest UTF-8 forms, the edges of every range, and bytes that only
// look like UTF-8 (overlong, past U+10FFFF, cut short by the next character).
TEST(JsonWriter, EveryCharacterEdgeWritesTheSameAnywhereInAString) {
    struct Piece {
        const char* in;
        const char* out;
    };
    const Piece pieces[] = {
        {"\x1F", "\\u001F"},
        {"\x7F", "\\u007F"},
        {"\\", "\\\\"},
        {"\xC2\x80", "\\u0080"},
        {"\xDF\xBF", "\\u07FF"},
        {"\xE0\xA0\x80", "\\u0800"},
        {"\xEF\xBF\xBF", "\\uFFFF"},
        {"\xED\xA0\x80", "\\uD800"},
        {"\xF0\x90\x80\x80", "\\uD800\\uDC00"},
        {"\xF4\x8F\xBF\xBF", "\\uDBFF\\uDFFF"},
        {"\xC0\xAF", "\\uFFFD\\uFFFD"},
        {"\xE0\x80\x80", "\\uFFFD\\uFFFD\\uFFFD"},
        {"\xF0\x80\x80\x80", "\\uFFFD\\uFFFD\\uFFFD\\uFFFD"},
        {"\xF4\x90\x80\x80", "\\uFFFD\\uFFFD\\uFFFD\\uFFFD"},
        {"\xF5\x80", "\\uFFFD\\uFFFD"},
        {"\xC3"
         "a",
         "\\uFFFDa"},
        {"\xE4\xB8"
         "a",
         "\\uFFFD\\uFFFDa"},
        {"\xF0\x9F\x98"
         "a",
         "\\uFFFD\\uFFFD\\uFFFDa"},
    };
    for (const Piece& piece : pieces) {
        // Sixteen shifts take the piece twice through all offsets of an 8-byte word.
        for (size_t before = 0; before < 16; ++before) {
            for (size_t after : {size_t{0}, size_t{3}, size_t{13}}) {
                std::string in = std::string(before, 'x') + piece.in + std::string(after, 'y');
                std::string want =
                    "[\"" + std::string(before, 'x') + piece.out + std::string(after, 'y') + "\"]";
                // The node is made directly, since Parse would replace malformed bytes before the
                // writer ever saw them.
                auto array = JArray::New();
                array->Add(JString::New(in));
                EXPECT_EQ(array->ToString(), want) << piece.out << " after " << before;
            }
        }
    }
}

TEST(JsonWriter, NonFiniteNumbersWriteAsNull) {
    auto array = JArray::New();
    array->Add(std::numeric_limits<double>::infinity());
    array->Add(std::numeric_limits<float>::quiet_NaN());
    // JSON has no spelling for infinity or NaN. The array keeps its length, but the values cannot
    // be recovered by reading the text back.
    EXPECT_EQ(array->ToString(), "[null,null]");
}

}  // namespace
