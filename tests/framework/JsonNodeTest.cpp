// JSON nodes: member access, the reader families, conversions, equality,
// copy and merge.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <thread>
#include <typeinfo>

#include "JsonMessageOf.h"
#include "framework/json/Json.h"

using namespace yondo;

namespace {

// For documents that are meant to be valid objects. The check isn't fatal, so on a wrong root the
// text is reported and the caller still receives the empty handle. Malformed text throws out of
// here instead.
JPtr<JObject> Obj(std::string_view text) {
    JPtr<JObject> object = JObject::Parse(text);
    EXPECT_TRUE(object) << text;
    return object;
}

// [SECTION] Members

TEST(JsonNode, MissingMemberIsANamedNoneAndInsertsNothing) {
    auto object = JObject::New();
    JPtr<JToken> missing = (*object)["missing"];
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->IsNone());
    EXPECT_EQ(missing->Name(), "missing");
    // The three reader families part ways on a missing value: Opt returns the given default, Get
    // returns an empty optional and As throws with the name of the key that was asked for.
    EXPECT_EQ(missing->OptInt(5), 5);
    EXPECT_FALSE(missing->GetInt().has_value());
    EXPECT_EQ(MessageOf([&] { missing->AsInt(); }),
              "Try to do AsInt() on None token! (name=\"missing\")");
    // Checked last, so that it covers the lookup and all of the reads above.
    EXPECT_EQ(object->Count(), 0);
}

TEST(JsonNode, IndexersOnTheWrongClassNameTheOperation) {
    // This node was never stored in an object, so its messages carry an empty name, while the list
    // below was a member and reports "list".
    auto number = JInt::New(1);
    auto object = Obj("{'n':1,'list':[10,20]}");
    auto list = (*object)["list"];
    // The actions are stored as functions so that each one throws inside MessageOf and not while
    // the table is being built.
    struct Case {
        std::function<void()> action;
        const char* message;
    };
    const Case cases[] = {
        {[&] { (*number)[0]; }, "Try to do Get[int]() on Number token! (name=\"\")"},
        {[&] { (*number)["k"]; }, "Try to do Get[string]() on Number token! (name=\"\")"},
        {[&] { number->Set(0, JNull::New()); },
         "Try to do Set[int]() on Number token! (name=\"\")"},
        {[&] { number->Set("k", JNull::New()); },
         "Try to do Set[string]() on Number token! (name=\"\")"},
        {[&] { number->Count(); }, "Try to do Count() on Number token! (name=\"\")"},
        {[&] { (*object)["n"]->AsString(); }, "Try to do AsString() on Number token! (name=\"n\")"},
        {[&] { (*object)["gone"]["x"]; }, "Try to do Get[string]() on None token! (name=\"gone\")"},
        {[&] { (*list)["x"]; }, "Try to do Get[string]() on Array token! (name=\"list\")"},
        {[&] { (*list)[3]; }, "Index 3 out of array range! (count=2,name=\"list\")"},
        {[&] { (*list)[-1]; }, "Index -1 out of array range! (count=2,name=\"list\")"},
        {[&] { list->Set(2, JInt::New(0)); },
         "Index 2 out of array range! (count=2,name=\"list\")"},
        {[&] { object->AsArray(); }, "Try to do AsArray() on Object token! (name=\"\")"},
        {[&] { list->AsObject(); }, "Try to do AsObject() on Array token! (name=\"list\")"},
        {[&] { JNull::New()->AsBool(); }, "Try to do AsBool() on Null token! (name=\"\")"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageOf(c.action), c.message);
    // The refused Set at position 2 must leave the list as it was. Set replaces existing positions
    // and doesn't grow the array, even at the index just past the end.
    EXPECT_EQ(list->Count(), 2);
}

TEST(JsonNode, ArrayNameIndexerTakesPositions) {
    auto list = JArray::Parse("[10,20]");
    // Text that reads as a number is taken as a position, so "1" finds the second element. A name
    // such as "x" on an array throws instead, as the table above shows.
    EXPECT_EQ((*list)["1"]->AsInt(), 20);
    list->Set("0", JInt::New(5));
    EXPECT_EQ(list->ToString(), "[5,20]");
}

TEST(JsonNode, ObjectPositionIndexerUsesDecimalKeys) {
    auto object = Obj("{'0':'zero','1':'one'}");
    EXPECT_EQ((*object)[1]->AsString(), "one");
    // The number becomes the key "2". As no such member exists yet, it is added at the end, where
    // the same call on an array of two would be out of range.
    object->Set(2, JString::New("two"));
    EXPECT_EQ(object->ToString(), "{\"0\":\"zero\",\"1\":\"one\",\"2\":\"two\"}");
}

TEST(JsonNode, PathsWalkObjectsAndArrays) {
    struct Case {
        const char* doc;
        const char* path;
        const char* compact;   // of the result
        const char* noneName;  // when the result is a JNone
    };
    // A path that breaks off gives a None named after its last part, whether the step before it
    // was missing, as in {'a':{}}, or was a scalar, as in {'a':{'b':1}}. Number parts index
    // arrays, so "list.0.id" goes through the first element to 7.
    const Case cases[] = {
        {"{'a':{}}", "a.b.c", "null", "c"},
        {"{'a':{'b':1}}", "a.b.c", "null", "c"},
        {"{'list':[10,20]}", "list.1", "20", nullptr},
        {"{'list':[{'id':7}]}", "list.0.id", "7", nullptr},
        {"{'a':{'b':'x'}}", "a.b", "x", nullptr},
        {"{}", "gone", "null", "gone"},
    };
    for (const auto& c : cases) {
        JPtr<JToken> found = Obj(c.doc)->Get(c.path);
        // The text of a string node on its own is the bare string, so x comes back without quotes,
        // and a None prints as null.
        EXPECT_EQ(found->ToString(), c.compact) << c.path;
        if (c.noneName) {
            EXPECT_TRUE(found->IsNone()) << c.path;
            EXPECT_EQ(found->Name(), c.noneName) << c.path;
        }
    }
    // A node that can't be walked at all answers with the whole path as the name, "a.b", and not
    // with its last part.
    EXPECT_EQ(JInt::New(1)->Get("a.b")->Name(), "a.b");
}

TEST(JsonNode, StoringSetsNameReplacingKeepsPosition) {
    auto object = JObject::New();
    object->Set("a", 1);
    object->Set("b", "text");
    // Replacing "a" changes its value in place. Had it been removed and added again, it would come
    // after "b" in the text.
    object->Set("a", JPtr<JToken>());  // an empty handle stores a null
    EXPECT_EQ(object->ToString(), "{\"a\":null,\"b\":\"text\"}");
    EXPECT_EQ((*object)["b"]->Name(), "b");
    EXPECT_TRUE(object->Remove("a"));
    // The result tells whether a member was there, so removing the same key twice gives true and
    // then false.
    EXPECT_FALSE(object->Remove("a"));
    EXPECT_EQ(object->Keys(), std::vector<std::string>{"b"});
}

TEST(JsonNode, NodeInTwoObjectsWritesUnderEachKey) {
    // A node holds one name but may sit in several objects. The writer has to use the key kept by
    // each object, because the node's own name follows the latest store, here "gold".
    auto shared = JInt::New(3);
    auto first = JObject::New();
    auto second = JObject::New();
    first->Set("coins", shared);
    second->Set("gold", shared);
    EXPECT_EQ(first->ToString(), "{\"coins\":3}");
    EXPECT_EQ(second->ToString(), "{\"gold\":3}");
    EXPECT_EQ(shared->Name(), "gold");
}

// The parser makes array elements in less memory than other nodes; they must
// still take names like any node, and lose them with the node.
TEST(JsonNode, ParsedArrayElementsTakeNamesWhenStored) {
    // The second round looks for names left over from the first: new nodes may land in memory
    // whose former nodes had names, and they must still start out unnamed.
    for (int round = 0; round < 2; ++round) {
        auto array = JArray::Parse("[1,'s',[2],{'k':3},2.5,null]");
        for (const auto& element : *array) EXPECT_FALSE(element->HasName()) << round;
        auto first = JObject::New();
        auto second = JObject::New();
        // Each element is stored in two objects in turn, so a name is first given and then
        // replaced, for every class of element in the array.
        for (int i = 0; i < array->Count(); ++i) {
            first->Set("a" + std::to_string(i), (*array)[i]);
            EXPECT_EQ((*array)[i]->Name(), "a" + std::to_string(i));
            second->Set("b" + std::to_string(i), (*array)[i]);
            EXPECT_EQ((*array)[i]->Name(), "b" + std::to_string(i));
        }
        // By now the nodes are named b0 to b5, yet the first object still writes its own keys a0
        // to a5.
        EXPECT_EQ(first->ToString(),
                  "{\"a0\":1,\"a1\":\"s\",\"a2\":[2],\"a3\":{\"k\":3},\"a4\":2.5,\"a5\":null}");
        // Storing the outer object under new keys must leave the names of its own members alone.
        EXPECT_EQ((*(*array)[3])["k"]->Name(), "k");
        // The element itself is named "b0" at this point, but a copy belongs to no object and so
        // starts without a name.
        EXPECT_FALSE((*array)[0]->Copy()->HasName());
        // Freed here; the next round's nodes may take the same memory.
    }
}

TEST(JsonNode, LargeObjectsFindEveryKeyAfterEdits) {
    // Past the scan limit lookups go through the hash index; it must follow
    // inserts, replacements and removals.
    auto object = JObject::New();
    // The values equal the numbers in the keys, so a lookup that lands on the wrong member shows
    // itself by its value.
    for (int i = 0; i < 300; ++i) object->Set("k" + std::to_string(i), i);
    object->Set("k7", -7);
    // Removes the 100 keys whose number divides by three, from k0 to k297. Every removal moves the
    // members behind it, so positions remembered by the index must move as well.
    for (int i = 0; i < 300; i += 3) object->Remove("k" + std::to_string(i));
    object->Set("late", 1);
    for (int i = 0; i < 300; ++i) {
        JPtr<JToken> v = (*object)["k" + std::to_string(i)];
        // A removed key has to give a None and not a neighbour that has moved into its place.
        if (i % 3 == 0) {
            EXPECT_TRUE(v->IsNone()) << i;
        } else {
            EXPECT_EQ(v->AsInt(), i == 7 ? -7 : i) << i;
        }
    }
    EXPECT_EQ((*object)["late"]->AsInt(), 1);
    // 300 inserted, 100 removed and "late" added make 201. Replacing k7 adds nothing.
    EXPECT_EQ(object->Count(), 201);
    // With k0 gone, k1 is first, so the removals kept the insertion order.
    EXPECT_EQ(object->Members()[0].key, "k1");
}

TEST(JsonNode, ArrayListOperations) {
    auto list = JArray::New();
    list->Add(1);
    // An empty handle is stored as a null node, so the array never holds an empty element.
    list->Add(JPtr<JToken>());
    list->Insert(0, JString::New("first"));
    // The list has three elements here, so 3 is the position just past the end, which Insert
    // accepts and treats as an append.
    list->Insert(3, JInt::New(2));
    EXPECT_EQ(list->ToString(), "[\"first\",1,null,2]");
    // The search compares by value and class, not by node: a new JInt of 2 matches, a JLong of 2
    // doesn't.
    EXPECT_TRUE(list->Contains(JInt::New(2)));
    EXPECT_FALSE(list->Contains(JLong::New(2)));
    EXPECT_EQ(list->IndexOf(JNull::New()), 2);
    EXPECT_TRUE(list->Remove(JInt::New(1)));
    list->RemoveAt(0);
    EXPECT_EQ(list->ToString(), "[null,2]");
    // Two elements are left, so 2 is already out of range for RemoveAt, while Insert would still
    // accept it and fails only further out.
    EXPECT_THROW(list->RemoveAt(2), JIndexOutOfRangeException);
    EXPECT_THROW(list->Insert(5, JInt::New(0)), JIndexOutOfRangeException);
    EXPECT_EQ(list->First()->ToString(), "null");
    EXPECT_EQ(list->ToList([](const JPtr<JToken>& n) { return n->OptInt(-1); }),
              (std::vector<int>{-1, 2}));
    list->Clear();
    // An empty array gives an empty handle for its ends and doesn't throw.
    EXPECT_FALSE(list->First());
    EXPECT_FALSE(list->Last());
}

// A parsed array keeps its numbers, bools, nulls and strings without nodes
// until a handle is asked for; every operation must treat them exactly as
// the same array built from nodes.
TEST(JsonNode, ParsedArraysActLikeArraysOfNodes) {
    // Short arrays keep their elements in the node's own block, long ones in
    // a block of their own: every case runs on both.
    auto text_with = [](int extra) {
        std::string text = "[1,-2,3000000000,2.5,1e300,true,false,null,\"s\\u00e9\",[4],{\"k\":5}";
        for (int i = 0; i < extra; ++i) text += "," + std::to_string(i);
        return text + "]";
    };
    // The node classes must be the ones the parser would choose, such as JLong for 3000000000 and
    // JFloat for 2.5. Equality depends on the class, so another choice would make the searches
    // below differ even where the text is the same.
    auto built_with = [](int extra) {
        auto a = JArray::New();
        for (JPtr<JToken> n : {JPtr<JToken>(JInt::New(1)), JPtr<JToken>(JInt::New(-2)),
                               JPtr<JToken>(JLong::New(3000000000)),
                               JPtr<JToken>(JFloat::New(2.5f)), JPtr<JToken>(JDouble::New(1e300)),
                               JPtr<JToken>(JBool::New(true)), JPtr<JToken>(JBool::New(false)),
                               JPtr<JToken>(JNull::New()), JPtr<JToken>(JString::New("s\xC3\xA9")),
                               JToken::Parse("[4]"), JToken::Parse("{\"k\":5}")})
            a->Add(n);
        for (int i = 0; i < extra; ++i) a->Add(JInt::New(i));
        return a;
    };
    const std::string text = text_with(0);
    auto built = [&] { return built_with(0); };
    // Each case returns everything it saw as one string. The same steps are run on a parsed and on
    // a built array, and only the two strings are compared, so no expected text has to be kept
    // here.
    struct Case {
        const char* name;
        std::function<std::string(const JPtr<JArray>&)> run;
    };
    auto text_of = [](const JPtr<JArray>& a) { return a->ToString(); };
    const Case cases[] = {
        {"as it is", text_of},
        {"set",
         [&](const JPtr<JArray>& a) {
             a->Set(1, JString::New("x"));
             return text_of(a);
         }},
        {"insert",
         [&](const JPtr<JArray>& a) {
             // Covers the front, the middle and the end. After the 7 goes in front, position 5
             // holds 1e300, so the null lands just before it.
             a->Insert(0, JInt::New(7));
             a->Insert(5, JNull::New());
             a->Insert(a->Count(), JBool::New(true));
             return text_of(a);
         }},
        {"remove by value",
         [&](const JPtr<JArray>& a) {
             // The integer 3 occurs only in the long array, among the added numbers, so this one
             // call covers both a miss and a hit. Each hit takes out the first match only.
             std::string found = std::to_string(a->Remove(JFloat::New(2.5f))) +
                                 std::to_string(a->Remove(JInt::New(3))) +
                                 std::to_string(a->Remove(JString::New("s\xC3\xA9")));
             return found + text_of(a);
         }},
        {"index of",
         [&](const JPtr<JArray>& a) {
             std::string at;
             // The values include ones with a twin of the same class and ones without any match,
             // such as 1e30 as a float, so the search has to look at both class and payload of
             // elements that have no node yet.
             for (JPtr<JToken> n :
                  {JPtr<JToken>(JLong::New(3000000000)), JPtr<JToken>(JInt::New(3)),
                   JPtr<JToken>(JNull::New()), JPtr<JToken>(JBool::New(false)),
                   JPtr<JToken>(JDouble::New(1e300)), JPtr<JToken>(JFloat::New(1e30f))})
                 at += std::to_string(a->IndexOf(n)) + ",";
             return at + text_of(a);
         }},
        {"remove at",
         [&](const JPtr<JArray>& a) {
             a->RemoveAt(0);
             a->RemoveAt(a->Count() - 1);
             // In the short array the first and last elements are gone by now, so position 3 is
             // 1e300, a plain number removed from among the others.
             a->RemoveAt(3);
             return text_of(a);
         }},
        {"merge into",
         [&](const JPtr<JArray>& a) {
             // Twelve elements meet the array position by position. At 9 the array [1,2] merges
             // into [4], at 10 {"j":1} joins {"k":5}, and at 11 the short array grows by 0.5 while
             // the long one has a number replaced.
             a->Merge(JArray::Parse("[9,null,\"t\",[1],{},[5],[6],[7],[8],[1,2],{\"j\":1},0.5]"));
             return text_of(a);
         }},
        {"merge from",
         [&](const JPtr<JArray>& a) {
             // Here the parsed array is the source, and the containers at positions 1 and 2 of the
             // target give way to plain numbers.
             auto into = JArray::Parse("[0,[0],{\"k\":0}]");
             into->Merge(a);
             // Changing the source after the merge shows that the target didn't keep looking at
             // the source's elements.
             a->Set(0, JInt::New(99));
             return text_of(into);
         }},
        {"copy, then change the original",
         [&](const JPtr<JArray>& a) {
             auto copy = a->Copy().Cast<JArray>();
             // Changes a string the parser kept and then the inside of a nested array, so both a
             // shallow copy and shared string storage would show up in the copy's text.
             a->Set(8, JString::New("changed"));
             a->At(9)->AsArray()->Add(0);
             return text_of(copy);
         }},
        {"clear, then add",
         [&](const JPtr<JArray>& a) {
             // Clearing has to leave an array that still takes new elements, whatever way the old
             // ones were stored.
             a->Clear();
             a->Add(JInt::New(1));
             return text_of(a);
         }},
        {"remove, then add and set",
         [&](const JPtr<JArray>& a) {
             a->RemoveAt(1);
             a->Add(JString::New("end"));
             a->Set(0, JNull::New());
             // Removing one element moves the string from position 8 to 7, so this handle checks
             // that elements are found at their new place.
             return text_of(a) + a->At(7)->ToString();
         }},
        {"lists",
         [&](const JPtr<JArray>& a) {
             std::string out;
             for (const std::string& s :
                  a->ToList([](const JPtr<JToken>& n) { return n->OptString(); }))
                 out += s + "|";
             // The target starts empty while copying begins at position 1. Its final size and last
             // element go into the result, so both kinds of array have to place the handles alike.
             std::vector<JPtr<JToken>> target;
             a->CopyTo(target, 1);
             return out + std::to_string(target.size()) + target.back()->ToString() +
                    a->First()->ToString() + a->Last()->ToString();
         }},
    };
    for (int extra : {0, 300}) {
        for (const Case& c : cases) {
            // Both arrays are made anew for each case, because the cases change them.
            EXPECT_EQ(c.run(JArray::Parse(text_with(extra))), c.run(built_with(extra)))
                << c.name << ", " << extra << " more";
        }
    }

    // Each element becomes the node of its class, once: later handles are
    // the same node, and a string read through a handle outlives the handle.
    auto parsed = JArray::Parse(text);
    auto nodes = built();
    ASSERT_EQ(parsed->Count(), nodes->Count());
    for (int i = 0; i < parsed->Count(); ++i) {
        JPtr<JToken> first = parsed->At(i);
        // Comparing the dynamic types catches what text can't: a JInt and a JLong of the same
        // value print alike.
        EXPECT_EQ(typeid(*first), typeid(*nodes->At(i))) << i;
        // Handles compare by node here, so asking twice must not make a second node.
        EXPECT_EQ(first, (*parsed)[i]) << i;
        EXPECT_FALSE(first->HasName()) << i;
    }
    // The handle is a temporary that is gone after this line, so the reference stays valid only
    // because the array itself keeps the node alive.
    const std::string& kept = parsed->At(8)->AsString();
    // Asking for another element must not move or replace the node whose string is still being
    // referred to.
    parsed->At(7);
    EXPECT_EQ(kept, "s\xC3\xA9");
    EXPECT_EQ(parsed->ToString(), nodes->ToString());

    // Strings and containers gathered before a failure are given back (the
    // leak checker of the sanitizer builds watches this one).
    EXPECT_THROW(JToken::Parse("[\"a\",[\"b\",{\"k\":[\"c\",1.5,"), JsonException);
}

// The same for objects, whose kept members must also answer to their keys
// (short keys are kept in place of a pointer, long ones in a block).
TEST(JsonNode, ParsedObjectsActLikeObjectsOfNodes) {
    // The set mixes short keys, a long key and an empty one, with one value of each class the
    // parser can give.
    std::string text =
        "{\"i\":1,\"long key past eight\":3000000000,\"\":2.5,\"d\":1e300,"
        "\"t\":true,\"n\":null,\"s\":\"s\\u00e9\",\"a\":[4],\"o\":{\"k\":5}";
    // These bring the object to 21 distinct members, so searches and removals have plenty of
    // neighbours to go wrong on.
    for (int i = 0; i < 12; ++i) text += ",\"m" + std::to_string(i) + "\":" + std::to_string(i);
    // A repeated key replaces the earlier value but keeps its place, so "i" is -1 and still first.
    // That is why the built object sets it once, at the start.
    text += ",\"i\":-1}";
    auto built = [] {
        auto o = JObject::New();
        o->Set("i", JInt::New(-1));
        o->Set("long key past eight", JLong::New(3000000000));
        o->Set("", JFloat::New(2.5f));
        o->Set("d", JDouble::New(1e300));
        o->Set("t", JBool::New(true));
        o->Set("n", JNull::New());
        o->Set("s", JString::New("s\xC3\xA9"));
        o->Set("a", JToken::Parse("[4]"));
        o->Set("o", JToken::Parse("{\"k\":5}"));
        for (int i = 0; i < 12; ++i) o->Set("m" + std::to_string(i), JInt::New(i));
        return o;
    };
    struct Case {
        const char* name;
        std::function<std::string(const JPtr<JObject>&)> run;
    };
    auto text_of = [](const JPtr<JObject>& o) { return o->ToString(); };
    const Case cases[] = {
        {"as it is", text_of},
        {"members",
         [](const JPtr<JObject>& o) {
             std::string out;
             // Each member contributes its key, its value and the name of its node, so a node made
             // late without its key would differ from a built one.
             for (const JObject::Member& m : o->Members())
                 out += std::string(m.key) + "=" + m.value->ToString() + "/" +
                        std::string(m.value->Name()) + ";";
             return out;
         }},
        {"lookups",
         [](const JPtr<JObject>& o) {
             std::string out;
             for (const std::string& key : o->Keys())
                 out += std::to_string(o->Has(key)) + (*o)[key]->ToString() + ",";
             // Adds a key that doesn't exist and a path that goes on into a nested object, besides
             // the plain lookups.
             return out + std::to_string(o->Has("m12")) + o->Get("o.k")->ToString();
         }},
        {"set and replace",
         [&](const JPtr<JObject>& o) {
             o->Set("s", JInt::New(7));
             o->Set("long key past eight", JString::New("x"));
             o->Set("new and long key", JNull::New());
             // The same node is now a member under m3 and m4. The store renames it, so its name is
             // expected to be that of the latest key.
             o->Set("m3", (*o)["m4"]);
             return text_of(o) + std::string((*o)["m3"]->Name());
         }},
        {"remove",
         [&](const JPtr<JObject>& o) {
             // Takes out a long key, the key that came twice in the text and one that was never
             // there; the three results go in front of the remaining text.
             std::string removed = std::to_string(o->Remove("long key past eight")) +
                                   std::to_string(o->Remove("i")) +
                                   std::to_string(o->Remove("absent"));
             // The last member has moved forward by two places, so a lookup by a stale position
             // would miss it.
             return removed + text_of(o) + (*o)["m11"]->ToString();
         }},
        {"merge into",
         [&](const JPtr<JObject>& o) {
             // One source member for each merge rule: 'o' joins object with object, 'a' puts an
             // object in place of an array, 'i' and 'm0' replace scalars, and 'z' is new.
             o->Merge(JObject::Parse("{'o':{'j':1},'a':{'x':1},'i':'over','m0':[1],'z':2}"));
             return text_of(o);
         }},
        {"merge from",
         [&](const JPtr<JObject>& o) {
             auto into = JObject::Parse("{'o':{'j':1},'a':[0,0],'s':0}");
             into->Merge(o);
             // A change to the source after the merge must not reach the target, and members that
             // were taken over need names of their own there.
             o->Set("s", JInt::New(99));
             return text_of(into) + std::string((*into)["m5"]->Name());
         }},
        {"copy, then change the original",
         [&](const JPtr<JObject>& o) {
             auto copy = o->Copy().Cast<JObject>();
             o->Set("s", JString::New("changed"));
             (*o)["a"]->AsArray()->Add(0);
             // A copied scalar starts without a name, so the name seen here must come from being
             // stored in the copied object.
             return text_of(copy) + std::string((*copy)["long key past eight"]->Name());
         }},
        {"clear, then set",
         [&](const JPtr<JObject>& o) {
             o->Clear();
             o->Set("k", JInt::New(1));
             // A cleared object must no longer answer to its old keys, even though it had been
             // parsed with them.
             return text_of(o) + std::to_string(o->Has("i"));
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(JObject::Parse(text)), c.run(built())) << c.name;
    }

    auto parsed = JObject::Parse(text);
    auto nodes = built();
    // The keys come from the built object, so a member the parser lost would appear as a None and
    // fail the type comparison.
    for (const std::string& key : nodes->Keys()) {
        JPtr<JToken> first = (*parsed)[key];
        EXPECT_EQ(typeid(*first), typeid(*(*nodes)[key])) << key;
        EXPECT_EQ(first, (*parsed)[key]) << key;
        // The name has to be in place on a handle that was only looked up, without any store by
        // the caller.
        EXPECT_EQ(first->Name(), key);
    }
    EXPECT_EQ(parsed->ToString(), nodes->ToString());
    // The text breaks off inside three nested containers, after a kept string and a long key, so
    // everything gathered until then has to be given back on the way out.
    EXPECT_THROW(JToken::Parse("{\"a\":\"b\",\"long key past eight\":{\"k\":[\"c\""),
                 JsonException);
}

TEST(JsonNode, CreateConvertsNativeValues) {
    std::map<std::string, int> ignored;
    (void)ignored;
    std::vector<std::vector<int>> nested{{1, 2}, {}};
    std::optional<int> empty;
    // A null character pointer and an empty optional are both valid input and become null nodes,
    // so neither is read through.
    const char* nullText = nullptr;
    auto array = JArray::New();
    array->Add(true);
    array->Add(5);
    // The width of the C++ type decides the class, not the size of the value: this 5 becomes a
    // JLong although it would fit an int.
    array->Add(int64_t{5});
    array->Add(1.5f);
    array->Add(2.5);
    array->Add("s");
    array->Add(std::string("t"));
    array->Add(nullText);
    array->Add(empty);
    array->Add(std::optional<int>(4));
    array->Add(nested);
    // An unsigned 64-bit value is accepted while it fits. The largest one, checked below, has no
    // signed 64-bit form and is refused instead of wrapping to a negative number.
    array->Add(size_t{9});
    EXPECT_EQ(array->ToString(), "[true,5,5,1.5,2.5,\"s\",\"t\",null,null,4,[[1,2],[]],9]");
    // The text shows 5 for both widths, so the class has to be asked for directly.
    EXPECT_TRUE(dynamic_cast<JLong*>(array->At(2).Get()));
    EXPECT_TRUE(dynamic_cast<JFloat*>(array->At(3).Get()));
    EXPECT_EQ(MessageOf([] { JToken::Create(std::numeric_limits<uint64_t>::max()); }),
              "Can not cast from UInt64 to yondo::JToken!");
    EXPECT_EQ(JArray::From(std::vector<int>{1, 2}, [](int v) { return v * 10; })->ToString(),
              "[10,20]");
}

// [SECTION] Reader families and conversions

TEST(JsonNode, LenientReadersOfScalars) {
    EXPECT_EQ(JInt::New(5)->OptString(), "5");
    EXPECT_EQ(JInt::New(5)->ToString(), "5");
    // A bool prints as "True" or "False" when read as text by itself, unlike the lower-case words
    // of a JSON document.
    EXPECT_EQ(JBool::New(true)->OptString(), "True");
    EXPECT_EQ(JBool::New(false)->ToString(), "False");
    EXPECT_EQ(JFloat::New(1.5f)->OptString(), "1.5");
    // Read by itself, a whole double has no fraction part, so 3 gives "3" and not "3.0".
    EXPECT_EQ(JDouble::New(3)->ToString(), "3");
    EXPECT_EQ(JString::New("plain")->ToString(), "plain");
    EXPECT_EQ(JNull::New()->ToString(), "null");
    EXPECT_EQ(JNone::New()->OptString("def"), "def");
    // A null counts as an answer here and gives the empty string, while a None has no answer and
    // gives the default.
    EXPECT_EQ(JNull::New()->OptString(), "");
    EXPECT_EQ(JInt::New(5)->OptInt(9), 5);  // the default is ignored when the node answers
    // A bool isn't taken as 0 or 1, so the number reader falls back to its default.
    EXPECT_EQ(JBool::New(true)->OptInt(9), 9);
}

TEST(JsonNode, StringTextParsesAsTheAskedType) {
    struct Case {
        const char* text;
        int32_t asInt;
        int64_t asLong;
        float asFloat;
        int boolean;  // -1: the default (true) comes back
    };
    // Text has to fit the asked type as a whole. "1.5" as an integer gives the default 0 and isn't
    // cut to 1, and "3000000000" is too large for 32 bits, so it gives 0 there but its full value
    // as a long. Spaces, a sign, an exponent and a thousands comma are accepted where the table
    // shows a result.
    const Case cases[] = {
        {"12", 12, 12, 12.0f, -1},
        {" -12 ", -12, -12, -12.0f, -1},
        {"+7", 7, 7, 7.0f, -1},
        {"1.5", 0, 0, 1.5f, -1},
        {"1,234.5", 0, 0, 1234.5f, -1},
        {"-2e3", 0, 0, -2000.0f, -1},
        {"3000000000", 0, 3000000000, 3e9f, -1},
        {"yes", 0, 0, 0.0f, -1},
        {"FALSE", 0, 0, 0.0f, 0},
        {" True\t", 0, 0, 0.0f, 1},
        {"", 0, 0, 0.0f, -1},
        {"1.5.5", 0, 0, 0.0f, -1},
        {"12abc", 0, 0, 0.0f, -1},
    };
    for (const auto& c : cases) {
        auto s = JString::New(c.text);
        EXPECT_EQ(s->OptInt(0), c.asInt) << c.text;
        EXPECT_EQ(s->OptLong(0), c.asLong) << c.text;
        EXPECT_EQ(s->OptFloat(0), c.asFloat) << c.text;
        // With -1 the default of true is expected back; otherwise the column itself says which
        // bool was parsed.
        EXPECT_EQ(s->OptBool(true), c.boolean == -1 ? true : c.boolean == 1) << c.text;
    }
}

TEST(JsonNode, WidthConversionsAreDefined) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Integers are cut and not clamped: 0x100000005 loses its upper half and leaves 5, and
    // 0xFFFFFFFF becomes the bit pattern of -1.
    EXPECT_EQ(JLong::New(0x1'0000'0005)->AsInt(), 5);  // keeps the low 32 bits
    EXPECT_EQ(JLong::New(0xFFFF'FFFF)->AsInt(), -1);
    EXPECT_EQ(JDouble::New(-2.9)->AsInt(), -2);  // toward zero
    // Floating values are clamped to the nearest end of the range instead. In C++ a plain cast of
    // a value that doesn't fit is undefined, so the range has to be checked before converting.
    EXPECT_EQ(JDouble::New(1e20)->AsInt(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(JDouble::New(-1e20)->AsInt(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(JDouble::New(1e20)->AsLong(), std::numeric_limits<int64_t>::max());
    // This is 2^63, one more than the largest int64_t. As a double that maximum rounds up to the
    // same 2^63, so a check that lets equal values through would still reach the undefined cast.
    EXPECT_EQ(JDouble::New(9.2233720368547758e18)->AsLong(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(JDouble::New(-inf)->AsLong(), std::numeric_limits<int64_t>::min());
    // NaN lies on neither side of a range, so clamping alone wouldn't catch it; the result is 0.
    EXPECT_EQ(JDouble::New(nan)->AsInt(), 0);
    EXPECT_EQ(JFloat::New(3e9f)->AsInt(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(JFloat::New(2.5f)->AsLong(), 2);
    EXPECT_EQ(JDouble::New(1e300)->AsFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(JInt::New(7)->AsDouble(), 7.0);
    // 16777217 is 2^24 + 1, the first whole number a float can't hold, so it rounds to 2^24.
    EXPECT_EQ(JInt::New(16777217)->AsFloat(), 16777216.0f);
}

TEST(JsonNode, GetFamilyIsEmptyForOtherClasses) {
    auto text = JString::New("5");
    // The Get family doesn't parse text: "5" isn't an integer node, although OptInt on the same
    // node would give 5.
    EXPECT_FALSE(text->GetInt().has_value());
    EXPECT_EQ(text->GetString(), "5");
    // An absent string is a string node without a value, so its optional stays empty, unlike that
    // of an empty string.
    EXPECT_FALSE(JString::NewAbsent()->GetString().has_value());
    EXPECT_FALSE(JInt::New(1)->GetObject());
    // Among numbers the Get family does convert, so an int node also answers as a double.
    EXPECT_EQ(JInt::New(1)->GetDouble(), 1.0);
    auto object = JObject::New();
    // For a node of the right kind these return the node itself and not a copy, so changes through
    // the result reach the original.
    EXPECT_EQ(object->GetCollection(), object);
    EXPECT_EQ(object->OptObject(), object);
    EXPECT_TRUE(JNone::New()->OptArray()->IsArray());
    // When no default is given, a missing collection becomes an array, although an object would be
    // a collection too.
    EXPECT_TRUE(JNone::New()->OptCollection()->IsArray());
    EXPECT_TRUE(JNone::New()->OptObject()->IsObject());
    EXPECT_EQ(std::get<int32_t>(JInt::New(4)->AsValue()), 4);
    // A null is a value of its own in the variant, held as monostate, which keeps it apart from 0,
    // false and an empty text.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(JNull::New()->GetValue()));
}

TEST(JsonNode, Enums) {
    enum class Prop { Revoke = 0, Trans = 1, Magic = 2 };
    auto object = Obj("{'p':2,'s':'1','b':true}");
    EXPECT_EQ((*object)["p"]->AsEnum<Prop>(), Prop::Magic);
    // The string '1' is parsed as a number and gives Trans. The default is another enumerator, so
    // the result can't have come from it.
    EXPECT_EQ((*object)["s"]->OptEnum(Prop::Revoke), Prop::Trans);
    // A bool has no number to offer, so the default comes back.
    EXPECT_EQ((*object)["b"]->OptEnum(Prop::Trans), Prop::Trans);
    EXPECT_EQ((*object)["none"]->OptEnum(Prop::Magic), Prop::Magic);
}

TEST(JsonNode, AbsentStringWritesAsNull) {
    auto object = JObject::New();
    object->Set("s", JString::NewAbsent());
    EXPECT_EQ(object->ToString(), "{\"s\":null}");
    // Read as text, an absent string acts like a null node: it gives "" and leaves the default
    // unused.
    EXPECT_EQ((*object)["s"]->OptString("d"), "");
}

// [SECTION] Equality, copy, merge

TEST(JsonNode, EqualityFollowsClassAndPayload) {
    struct Case {
        JPtr<JToken> a;
        JPtr<JToken> b;
        bool equal;
    };
    auto object = JObject::New();
    // The class takes part, so an int 1 and a long 1 differ. Doubles depart from both == and plain
    // bits: NaN equals NaN, and 0.0 equals -0.0. Objects and arrays are equal only to themselves,
    // so two empty ones differ.
    const Case cases[] = {
        {JInt::New(1), JInt::New(1), true},
        {JInt::New(1), JLong::New(1), false},
        {JInt::New(1), JFloat::New(1), false},
        {JFloat::New(1), JDouble::New(1), false},
        {JDouble::New(0.0), JDouble::New(-0.0), true},
        {JDouble::New(std::nan("")), JDouble::New(std::nan("")), true},
        {JString::New("a"), JString::New("a"), true},
        {JString::New("a"), JString::New("A"), false},
        {JBool::New(true), JBool::New(true), true},
        {JBool::New(true), JInt::New(1), false},
        {JNull::New(), JNull::New(), true},
        {JNone::New(), JNone::New(), true},
        {JNull::New(), JNone::New(), false},
        {JObject::New(), JObject::New(), false},
        {JArray::New(), JArray::New(), false},
        {object, object, true},
    };
    // Each pair is compared in both directions, since each class brings its own comparison and an
    // unequal pair mixes two of them.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(c.a->Equals(c.b), c.equal) << i;
        EXPECT_EQ(c.b->Equals(c.a), c.equal) << i;
        // Equal nodes must have equal hashes or a hash table would lose them. That makes 0.0 and
        // -0.0 share one hash despite their different bits.
        if (c.equal) {
            EXPECT_EQ(c.a->Hash(), c.b->Hash()) << i;
        }
    }
    // An empty handle is no node at all, so it differs even from a null node.
    EXPECT_FALSE(JNull::New()->Equals(JPtr<JToken>()));
}

TEST(JsonNode, CopyIsDeepAndDropsScalarNames) {
    auto original = Obj("{'a':{'b':[1,{'c':2}]},'n':5}");
    auto copy = original->Copy().Cast<JObject>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->ToString(), original->ToString());
    // Changes the innermost array, two levels down, which a copy of the outer object alone would
    // still share.
    original->Get("a.b")->AsArray()->Add(3);
    (*original)["a"]->Set("z", JInt::New(0));
    EXPECT_EQ(copy->ToString(), "{\"a\":{\"b\":[1,{\"c\":2}]},\"n\":5}");
    // The copied object stores its members under their keys, which names them again, while the
    // scalar copied by itself below stays unnamed.
    EXPECT_EQ((*copy)["n"]->Name(), "n");
    EXPECT_FALSE((*original)["n"]->Copy()->HasName());
}

TEST(JsonNode, MergeRules) {
    struct Case {
        const char* into;
        const char* from;
        const char* result;
    };
    // Arrays merge by position: [5] replaces the first element of [1,2] and leaves the 2, while a
    // longer source adds its tail. Two objects or two arrays merge into each other at any depth;
    // in each other pairing the source value takes the place of the old one, as with [{'k':1}] and
    // [[2]].
    const Case cases[] = {
        {"[1,2]", "[5]", "[5,2]"},
        {"[1]", "[1,2,3]", "[1,2,3]"},
        {"{'a':{'x':1},'b':1}", "{'a':{'y':2},'b':[3]}", "{\"a\":{\"x\":1,\"y\":2},\"b\":[3]}"},
        {"{'a':[{'x':1},7]}", "{'a':[{'y':2}]}", "{\"a\":[{\"x\":1,\"y\":2},7]}"},
        {"{'a':[1]}", "{'a':{'k':1}}", "{\"a\":{\"k\":1}}"},
        {"{'a':1}", "{}", "{\"a\":1}"},
        {"[{'k':1}]", "[[2]]", "[[2]]"},
    };
    for (const auto& c : cases) {
        JPtr<JToken> into = JToken::Parse(c.into);
        JPtr<JToken> from = JToken::Parse(c.from);
        // Merge belongs to the concrete classes, so the handles are cast first. Each case has the
        // same kind of root on both sides.
        if (into->IsObject()) {
            into.Cast<JObject>()->Merge(from.Cast<JObject>());
        } else {
            into.Cast<JArray>()->Merge(from.Cast<JArray>());
        }
        EXPECT_EQ(into->ToString(), c.result) << c.into << " + " << c.from;
    }
}

TEST(JsonNode, MergeCopiesSoTheSourceStaysIndependent) {
    auto into = Obj("{}");
    auto from = Obj("{'list':[1],'o':{'k':1}}");
    into->Merge(from);
    from->Get("list")->AsArray()->Add(2);
    // Together with the line above, this changes both containers that the merge brought into the
    // empty target.
    from->Get("o")->Set("k", JInt::New(9));
    EXPECT_EQ(into->ToString(), "{\"list\":[1],\"o\":{\"k\":1}}");
    // Merging an object into itself has to end and change nothing, though it is read and written
    // at the same time.
    EXPECT_EQ(into->Merge(into)->ToString(), "{\"list\":[1],\"o\":{\"k\":1}}");
}

// [SECTION] Parsing entry points

TEST(JsonNode, ParseEntryPointsAndFallbacks) {
    // Parse has two ways to fail. Blank text and a root of the wrong kind give an empty handle,
    // while malformed text throws, so callers have to be ready for both.
    EXPECT_FALSE(JToken::Parse(""));
    EXPECT_FALSE(JToken::Parse("   "));
    EXPECT_FALSE(JObject::Parse("[1]"));
    EXPECT_FALSE(JArray::Parse("{}"));
    EXPECT_THROW(JObject::Parse("oops"), JsonException);
    // OptParse turns all of these failures, the exception included, into its default, which is a
    // new empty node when none is given.
    EXPECT_EQ(JObject::OptParse("oops")->ToString(), "{}");
    EXPECT_EQ(JObject::OptParse("")->ToString(), "{}");
    EXPECT_EQ(JObject::OptParse("[1]")->ToString(), "{}");
    EXPECT_EQ(JArray::OptParse("{}")->ToString(), "[]");
    auto def = JObject::New();
    EXPECT_EQ(JObject::OptParse("oops", def), def);
    // An empty handle passed as the default is returned as it is, so asking for "nothing on
    // failure" isn't mistaken for leaving the default out.
    EXPECT_FALSE(JObject::OptParse("oops", JPtr<JObject>()));
    auto tokenDef = JArray::New();
    EXPECT_EQ(JToken::OptParse("[", tokenDef), tokenDef);
    // The default is used only on failure; good text gives the parsed array.
    EXPECT_EQ(JToken::OptParse("[2]", tokenDef)->ToString(), "[2]");
}

TEST(JsonNode, IterationYieldsMembersInOrder) {
    auto object = Obj("{'b':1,'a':2,'c':3}");
    std::string names;
    // The iteration yields values without keys, so the key is read from each node's name. The
    // result "bac" is the order of the text, not the sorted one.
    for (const JPtr<JToken>& member : *object) names += member->Name();
    EXPECT_EQ(names, "bac");
    int sum = 0;
    auto array = JArray::Parse("[1,2,3]");
    for (const JPtr<JToken>& element : *array) sum += element->AsInt();
    EXPECT_EQ(sum, 6);
}

TEST(JsonNode, DocumentsMayMoveBetweenThreads) {
    // The bridge parses answers on the device thread and the main loop drops
    // them; node memory made on one thread must be safe to free on another,
    // also after the making thread has ended.
    for (int round = 0; round < 3; ++round) {
        // Declared outside the thread so that the handle outlives its maker and the last release
        // happens here.
        JPtr<JToken> doc;
        std::thread maker(
            [&] { doc = JToken::Parse("{'rows':[[1,'a'],[2,'b']],'name':'answer'}"); });
        // Joining comes before any use of the handle: it makes the write in the thread visible
        // here and ensures that the thread has ended before its nodes are freed.
        maker.join();
        EXPECT_EQ(doc->ToString(), "{\"rows\":[[1,\"a\"],[2,\"b\"]],\"name\":\"answer\"}");
        doc = JPtr<JToken>();
        // Parsing right after the release gives the allocator a chance to hand out the memory that
        // came from the ended thread, and the text shows whether it is still usable.
        auto reused = JToken::Parse("[[3,'c']]");
        EXPECT_EQ(reused->ToString(), "[[3,\"c\"]]");
    }
}

}  // namespace
