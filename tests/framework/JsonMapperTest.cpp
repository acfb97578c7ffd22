// The object mapper: records to JSON text and back.

#include <gtest/gtest.h>

#include "JsonMessageOf.h"
#include "framework/json/JsonMapper.h"

using namespace yondo;

namespace mappertest {

// The property "c" is listed after both fields, yet the writer is expected to put it first, so
// this listing order is what shows that properties come before fields. It also has no setter,
// which makes it write-only as far as the text is concerned.
struct Sample {
    int a = 1;
    std::optional<std::string> b;
    int secret = 42;  // not listed: never written nor read
    bool C() const { return true; }
    static constexpr auto JsonMembers() {
        return std::tuple(JsonField("a", &Sample::a), JsonField("b", &Sample::b),
                          JsonProperty("c", &Sample::C));
    }
};

// The two enums differ in base type because an enum travels as a number of its base width. Big is
// 2^40 = 1099511627776, which no 32-bit path could carry.
enum class Small : int32_t { Zero = 0, Two = 2 };
enum class Wide : uint64_t { Big = 1ull << 40 };

// One member for each width the importer rules tell apart. The JSON keys differ from some member
// names ("short", "u32", "long"), and error texts are expected to name the C++ type, not the key.
struct Widths {
    uint8_t byte = 0;
    int16_t shortValue = 0;
    uint32_t unsigned32 = 0;
    int64_t longValue = 0;
    float single = 0;
    double precise = 0;
    char letter = 'x';
    Small small = Small::Zero;
    static constexpr auto JsonMembers() {
        return std::tuple(
            JsonField("byte", &Widths::byte), JsonField("short", &Widths::shortValue),
            JsonField("u32", &Widths::unsigned32), JsonField("long", &Widths::longValue),
            JsonField("single", &Widths::single), JsonField("precise", &Widths::precise),
            JsonField("letter", &Widths::letter), JsonField("small", &Widths::small));
    }
};

// The defaulted comparison lets whole vectors of rows be checked with a single EXPECT_EQ.
struct Row {
    int id = 0;
    std::string name;
    bool operator==(const Row&) const = default;
    static constexpr auto JsonMembers() {
        return std::tuple(JsonField("id", &Row::id), JsonField("name", &Row::name));
    }
};

// The unique_ptr makes this type move-only, so it can be handed on by move but never copied. The
// int-keyed map needs its keys turned into text and back, since JSON object keys are strings.
struct Catalogue {
    std::vector<Row> rows;
    std::map<std::string, int> prices;
    std::map<int, std::vector<int>> layouts;
    std::array<int, 3> triple{};
    std::unique_ptr<Row> featured;
    Wide wide = Wide::Big;
    static constexpr auto JsonMembers() {
        return std::tuple(
            JsonField("rows", &Catalogue::rows), JsonField("prices", &Catalogue::prices),
            JsonField("layouts", &Catalogue::layouts), JsonField("triple", &Catalogue::triple),
            JsonField("featured", &Catalogue::featured), JsonField("wide", &Catalogue::wide));
    }
};

// A property with a setter, and one without whose value is read and dropped.
struct Account {
    int GetLevel() const { return level_; }
    // Multiplying by ten makes the setter visible in the result: a 3 stored directly would stay 3,
    // but through here it becomes 30. Reading written text back therefore doesn't restore the same
    // level.
    void SetLevel(int level) { level_ = level * 10; }
    std::string Label() const { return "L" + std::to_string(level_); }
    static constexpr auto JsonMembers() {
        return std::tuple(JsonProperty("level", &Account::GetLevel, &Account::SetLevel),
                          JsonProperty("label", &Account::Label));
    }
    int level_ = 0;
};

// Holding its own type through a pointer lets a test choose the nesting depth at run time.
struct Chain {
    std::unique_ptr<Chain> next;
    static constexpr auto JsonMembers() { return std::tuple(JsonField("next", &Chain::next)); }
};

// There is no JsonMembers here on purpose of the custom converter test: without a registered
// exporter or importer the mapper has to refuse this type.
struct Colour {
    uint32_t rgb = 0;
};

}  // namespace mappertest

using namespace mappertest;

namespace {

TEST(JsonMapper, WritesPropertiesBeforeFieldsAndAbsentAsNull) {
    EXPECT_EQ(JsonMapper::ToJson(Sample{}), "{\"c\":true,\"a\":1,\"b\":null}");
    // The second argument asks for the indented form, with tabs and a space after each colon; the
    // member order stays as in the compact form.
    EXPECT_EQ(JsonMapper::ToJson(Sample{}, true),
              "{\n\t\"c\": true,\n\t\"a\": 1,\n\t\"b\": null\n}");
}

TEST(JsonMapper, ReadsMembersAndSkipsTheRest) {
    // The unknown 'x' holds an object with an array inside, so the whole nested value has to be
    // skipped for 'b' after it to be read. 'c' is a known member without a setter, so its false is
    // read and dropped.
    Sample s = JsonMapper::ToObject<Sample>("{'a':5,'x':{'y':[1,2]},'b':'s','secret':7,'c':false}");
    EXPECT_EQ(s.a, 5);
    EXPECT_EQ(s.b, "s");
    EXPECT_EQ(s.secret, 42);

    JsonReader strict("{'a':1,'x':{'y':[1,2]},'b':'s'}");
    // This has to be set before the reader is passed on, because members are judged while they are
    // read. The first unknown key then ends the read.
    strict.SetSkipNonMembers(false);
    EXPECT_EQ(MessageOf([&] { JsonMapper::ToObject<Sample>(strict); }),
              "The type mappertest::Sample doesn't have the property 'x'");
}

TEST(JsonMapper, NumbersFillMembersByTheImporterRules) {
    struct Case {
        const char* json;
        const char* error;  // nullptr: reads
    };
    // The source type in each message shows how the text was typed first: 300 is int32_t, 1.5 is
    // float and 1e39, too large for a float, is double. The member then accepts or refuses that
    // type. An int32_t may fill a double, but a float may not, while 1e39 can because it already
    // is a double.
    const Case cases[] = {
        {"{'byte':2}", nullptr},
        {"{'byte':300}", "Can't assign value '300' (type int32_t) to type uint8_t"},
        {"{'byte':-1}", "Can't assign value '-1' (type int32_t) to type uint8_t"},
        {"{'short':-7}", nullptr},
        {"{'u32':3000000000}", nullptr},
        {"{'u32':-5}", "Can't assign value '-5' (type int32_t) to type uint32_t"},
        {"{'long':7}", nullptr},
        {"{'long':3000000000}", nullptr},
        {"{'single':1.5}", nullptr},
        {"{'single':4}", nullptr},
        {"{'precise':4}", nullptr},
        {"{'precise':1.5}", "Can't assign value '1.5' (type float) to type double"},
        {"{'precise':1e39}", nullptr},
        {"{'single':1e39}", "Can't assign value '1E+39' (type double) to type float"},
        {"{'small':3000000000}", nullptr},
        {"{'letter':'q'}", nullptr},
        {"{'letter':'qq'}", "Can't assign value 'qq' (type string) to type char"},
        {"{'byte':'2'}", "Can't assign value '2' (type string) to type uint8_t"},
        {"{'byte':true}", "Can't assign value 'True' (type bool) to type uint8_t"},
        {"{'byte':null}", "Can't assign null to an Instance of type uint8_t"},
        {"{'byte':[1]}", "Type uint8_t can't act as an array"},
        {"{'byte':{}}", "Type uint8_t can't act as an object"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageOf([&] { JsonMapper::ToObject<Widths>(c.json); }),
                  c.error ? c.error : "<no error>")
            << c.json;
    }
    // The table above checks only whether a read fails, so this read checks what the accepted
    // values become.
    Widths w = JsonMapper::ToObject<Widths>(
        "{'byte':2,'short':-7,'u32':3000000000,'long':7,'single':4,'precise':1e39,'letter':'q','"
        "small':2}");
    EXPECT_EQ(w.byte, 2);
    EXPECT_EQ(w.shortValue, -7);
    EXPECT_EQ(w.unsigned32, 3000000000u);
    EXPECT_EQ(w.longValue, 7);
    EXPECT_EQ(w.single, 4.0f);
    EXPECT_EQ(w.precise, 1e39);
    EXPECT_EQ(w.letter, 'q');
    EXPECT_EQ(w.small, Small::Two);
}

TEST(JsonMapper, WritesEveryWidthInItsForm) {
    // The letter is left at its default 'x', which is the value expected in the text.
    Widths w;
    w.byte = 200;
    w.shortValue = -3;
    w.unsigned32 = 4000000000u;
    w.longValue = -(1ll << 40);
    // This is -1099511627776, far below the 32-bit range, so a narrowed value would show up.
    w.single = 3;
    // A whole float is expected to keep a fraction, 3 becoming 3.0, while 0.1 is written in its
    // short form and not with all the digits of a double.
    w.precise = 0.1;
    w.small = Small::Two;
    EXPECT_EQ(
        JsonMapper::ToJson(w),
        "{\"byte\":200,\"short\":-3,\"u32\":4000000000,\"long\":-1099511627776,\"single\":3.0,"
        "\"precise\":0.1,\"letter\":\"x\",\"small\":2}");
}

TEST(JsonMapper, ContainersAndNestedRecordsRoundTrip) {
    Catalogue c;
    c.rows = {{1, "A"}, {2, "B"}};
    c.prices = {{"ball", 500}, {"tube", 800}};
    // The key 3 is given first, but std::map sorts its keys, so "-1" leads in the text. Its empty
    // vector has to be written as [] and not as null.
    c.layouts = {{3, {1, 2}}, {-1, {}}};
    c.triple = {7, 8, 9};
    const std::string text = JsonMapper::ToJson(c);
    EXPECT_EQ(text,
              "{\"rows\":[{\"id\":1,\"name\":\"A\"},{\"id\":2,\"name\":\"B\"}],\"prices\":{"
              "\"ball\":500,\"tube\":800},"
              "\"layouts\":{\"-1\":[],\"3\":[1,2]},\"triple\":[7,8,9],\"featured\":null,\"wide\":"
              "1099511627776}");

    // Filled only after the first text was compared, so the test covers the pointer both as null
    // and as a nested record.
    c.featured = std::make_unique<Row>(Row{9, "star"});
    Catalogue back = JsonMapper::ToObject<Catalogue>(JsonMapper::ToJson(c));
    EXPECT_EQ(back.rows, c.rows);
    EXPECT_EQ(back.prices, c.prices);
    EXPECT_EQ(back.layouts, c.layouts);
    EXPECT_EQ(back.triple, c.triple);
    // An assertion that ends the test, because the next line dereferences the pointer.
    ASSERT_TRUE(back.featured);
    EXPECT_EQ(*back.featured, (Row{9, "star"}));
}

TEST(JsonMapper, ContainerErrorsAndNulls) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Null is accepted for a vector, a map and a pointer, unlike for the uint8_t member above. The
    // number 1 names no enumerator of Wide and is still accepted, so enum values aren't checked
    // against the declared names.
    const Case cases[] = {
        {"{'rows':null,'prices':null,'featured':null}", "<no error>"},
        {"{'rows':{}}", "Type vector<mappertest::Row> can't act as an object"},
        {"{'prices':[1]}", "Type map<string,int32_t> can't act as an array"},
        {"{'prices':{'a':1,'a':2}}", "Duplicate key 'a' for type map<string,int32_t>"},
        {"{'layouts':{'x':[]}}", "Can't convert key 'x' for type map<int32_t,vector<int32_t>>"},
        {"{'triple':[1,2,3,4]}", "Too many elements for type array<int32_t,3>"},
        {"{'rows':[5]}", "Can't assign value '5' (type int32_t) to type mappertest::Row"},
        {"{'wide':1}", "<no error>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf([&] { JsonMapper::ToObject<Catalogue>(c.json); }), c.error);
    // Too many elements are an error, but too few aren't: the one element fills the front and the
    // other two keep their zeros.
    Catalogue shortTriple = JsonMapper::ToObject<Catalogue>("{'triple':[4]}");
    EXPECT_EQ(shortTriple.triple, (std::array<int, 3>{4, 0, 0}));
}

TEST(JsonMapper, PropertiesUseTheirSetterOrDropTheValue) {
    Account account = JsonMapper::ToObject<Account>("{'level':3,'label':'ignored'}");
    EXPECT_EQ(account.level_, 30);
    // The label is computed from the level, so "L30" shows that the 'ignored' text left no trace.
    EXPECT_EQ(JsonMapper::ToJson(account), "{\"level\":30,\"label\":\"L30\"}");
}

TEST(JsonMapper, DepthLimitStopsRunawayNesting) {
    // Builds a chain with the given number of records, the root included, so the loop adds one
    // fewer. Returning the root moves it, and the records behind it stay where they are on the
    // heap.
    auto chainOf = [](int records) {
        Chain root;
        Chain* tail = &root;
        for (int i = 1; i < records; ++i) {
            tail->next = std::make_unique<Chain>();
            tail = tail->next.get();
        }
        return root;
    };
    // The root sits at depth 0; the last record's empty "next" is one level
    // further down, so 100 records write and 101 do not.
    EXPECT_NO_THROW(JsonMapper::ToJson(chainOf(100)));
    // With 101 records the last "next" lies at depth 101. The limit is checked on the pointer
    // before it is seen to be empty, so the message names the pointer type.
    EXPECT_EQ(MessageOf([&] { JsonMapper::ToJson(chainOf(101)); }),
              "Max allowed object depth reached while trying to export from type "
              "pointer<mappertest::Chain>");
}

TEST(JsonMapper, CustomExportersAndImporters) {
    // Registrations belong to the mapper as a whole and not to one call, so each later call in
    // this test sees them.
    JsonMapper::RegisterExporter<Colour>(
        [](const Colour& c, JsonWriter& w) { w.Write(static_cast<int64_t>(c.rgb)); });
    // An importer is chosen by the pair of source and target type. 255 fits an int32_t and is read
    // as one, which is why that is the source type here.
    JsonMapper::RegisterImporter<int32_t, Colour>(
        [](const int32_t& v) { return Colour{static_cast<uint32_t>(v)}; });
    std::vector<Colour> colours{{0xFF0000}, {0x00FF00}};
    EXPECT_EQ(JsonMapper::ToJson(colours), "[16711680,65280]");
    auto back = JsonMapper::ToObject<std::vector<Colour>>("[255]");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].rgb, 255u);

    // An importer also overrides the built-in widening for its pair of types.
    JsonMapper::RegisterImporter<int32_t, int64_t>([](const int32_t& v) { return int64_t{v} * 2; });
    // 21 comes back as 42 only if the registered function ran in place of the plain widening.
    EXPECT_EQ(JsonMapper::ToObject<std::vector<int64_t>>("[21]"), std::vector<int64_t>{42});

    // Without this the doubling int64_t importer would still be in force for later tests in the
    // same process.
    JsonMapper::UnregisterExporters();
    JsonMapper::UnregisterImporters();
    EXPECT_EQ(MessageOf([&] { JsonMapper::ToJson(colours); }),
              "No exporter for type mappertest::Colour");
    EXPECT_EQ(MessageOf([] { JsonMapper::ToObject<std::vector<Colour>>("[255]"); }),
              "Can't assign value '255' (type int32_t) to type mappertest::Colour");
    // Removing the importers brings the built-in widening back, so 21 stays 21.
    EXPECT_EQ(JsonMapper::ToObject<std::vector<int64_t>>("[21]"), std::vector<int64_t>{21});
}

TEST(JsonMapper, WholeValueRules) {
    // An empty optional is fine as a member, where it becomes null, but as the whole value it is
    // refused, and with std::invalid_argument, not a JsonException.
    std::optional<Row> none;
    EXPECT_THROW(JsonMapper::ToJson(none), std::invalid_argument);
    // A bare number can't be the whole document: the writer takes a value only inside an array or
    // object.
    EXPECT_EQ(MessageOf([] { JsonMapper::ToJson(5); }), "Can't add a value here");
    EXPECT_EQ(MessageOf([] { JsonMapper::ToObject<Row>(""); }),
              "Input doesn't evaluate to proper JSON text");
    EXPECT_EQ(MessageOf([] { JsonMapper::ToObject<Row>("{'id':"); }),
              "Input doesn't evaluate to proper JSON text");
    EXPECT_EQ(JsonMapper::ToObject<std::vector<std::string>>("['a','b']"),
              (std::vector<std::string>{"a", "b"}));
    std::istringstream stream("{'id':3,'name':'n'}");
    EXPECT_EQ(JsonMapper::ToObject<Row>(stream), (Row{3, "n"}));
}

}  // namespace
