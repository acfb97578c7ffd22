// The table store over the data document.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/tables/JsonLiteDB.h"

using namespace yondo;

namespace {

// Returns the message of the JsonException that Load throws, or "<no error>" when it returns
// normally. The two checks in the handler run for each malformed document, so a failed load must
// also leave a fresh store unloaded and without table names.
std::string LoadError(std::string_view text) {
    JsonLiteDB db;
    try {
        db.Load(text);
    } catch (const JsonException& e) {
        EXPECT_FALSE(db.Inited());
        EXPECT_TRUE(db.GetTableNames().empty());
        return e.what();
    }
    return "<no error>";
}

TEST(JsonLiteDB, EmptyDocumentLoadsAsAnEmptyLoadedStore) {
    JsonLiteDB db;
    // A lookup gives a false value both before a load and after loading a document without the
    // table, so Inited is what tells the two states apart.
    EXPECT_FALSE(db["Level"]);
    db.Load("{}");
    EXPECT_TRUE(db.Inited());
    EXPECT_FALSE(db["Level"]);
}

TEST(JsonLiteDB, ShortRowsAndMissingColumnsReadAsAbsent) {
    JsonLiteDB db;
    // Against two declared columns the rows hold two, one and three cells. A row's length is not
    // checked on load; a short row simply reads as absent where it has no cell.
    db.Load("{'Shop':{'Columes':['ID','Name'],'Values':[[1,'A'],[2],[3,'C','extra']]}}");
    auto table = db["Shop"];
    ASSERT_TRUE(table);
    EXPECT_EQ(table->RowsCount(), 3);
    EXPECT_EQ(table->GetColumeOrdinal("Name"), 1);
    EXPECT_EQ(table->GetColumeOrdinal("Price"), -1);

    auto reader = table->GetReader();
    EXPECT_FALSE(reader["ID"]);  // before the first Read
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader["Name"]->AsString(), "A");
    EXPECT_EQ(reader.ToString(), "[1,\"A\"]");
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader["ID"]->AsInt(), 2);
    EXPECT_FALSE(reader["Name"]);
    EXPECT_FALSE(reader["Price"]);
    ASSERT_TRUE(reader.Read());
    // A cell past the declared columns has no name to read it by, but its ordinal still reaches
    // it: row 2 has three cells, so (2, 2) is "extra".
    EXPECT_EQ(table->GetValue(2, 2)->AsString(), "extra");
    EXPECT_FALSE(reader.Read());
    EXPECT_FALSE(reader.Read());  // stays at the end
    EXPECT_FALSE(reader["ID"]);

    struct Cell {
        int row, colume;
        bool present;
    };
    // Rows run from 0 to 2. Cell (1, 1) is absent because row 1 is [2]; the others lie outside the
    // table at -1 or 3. An index out of range must read as absent, not throw.
    for (Cell c : {Cell{0, 0, true}, Cell{1, 1, false}, Cell{-1, 0, false}, Cell{3, 0, false},
                   Cell{0, -1, false}}) {
        EXPECT_EQ(static_cast<bool>(table->GetValue(c.row, c.colume)), c.present)
            << c.row << "," << c.colume;
    }
    EXPECT_FALSE(table->GetRow(3));
}

TEST(JsonLiteDB, EmptyTableReadsNothing) {
    JsonLiteDB db;
    // Both arrays may be empty, but they must be there: a table without 'Columes' or 'Values'
    // fails the load in MalformedTablesFailTheLoad.
    db.Load("{'T':{'Columes':[],'Values':[]}}");
    auto reader = db["T"]->GetReader();
    EXPECT_FALSE(reader.Read());
}

// A table the data lacks is a data problem: one line and no reader, never an
// assert or a throw that would stop the game.
TEST(JsonLiteDB, AReaderOfAMissingTableIsNoneWithOneLine) {
    struct Case {
        const char* doc;  // null: nothing loaded
        const char* name;
        bool found;
        // Null means that no line may be logged at all; otherwise it is a fragment of the one line
        // expected.
        const char* logged;
    };
    const Case cases[] = {
        {"{'Level':{'Columes':['ID'],'Values':[[1]]}}", "Level", true, nullptr},
        {"{'Level':{'Columes':['ID'],'Values':[[1]]}}", "Shop", false,
         "tables: no table \"Shop\" in the data"},
        {nullptr, "Level", false, "(nothing is loaded)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonLiteDB db;
        if (c.doc) db.Load(c.doc);
        // Created after Load, so that the exact line count below covers the GetReader call.
        engine::LogCapture log;
        auto reader = db.GetReader(c.name);
        EXPECT_EQ(reader.has_value(), c.found);
        if (reader) {
            EXPECT_TRUE(reader->Read());
        }
        EXPECT_EQ(log.GetLines().size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

TEST(JsonLiteDB, RowsAreSharedWithTheDocument) {
    auto doc = JObject::Parse("{'T':{'Columes':['A'],'Values':[[1]]}}");
    JsonLiteDB db;
    db.Load(doc);
    // The path steps through table, member and array index, so "T.Values.0" is the row [1] of the
    // document that was passed in.
    EXPECT_EQ(db["T"]->GetRow(0), doc->Get("T.Values.0"));
}

TEST(JsonLiteDB, SecondLoadReplacesEveryTable) {
    JsonLiteDB db;
    db.Load("{'A':{'Columes':['x'],'Values':[[1]]},'B':{'Columes':['x'],'Values':[]}}");
    // This handle and its reader are held across the second load, which must not pull the table
    // from under them.
    auto oldA = db["A"];
    auto reader = oldA->GetReader();
    db.Load("{'A':{'Columes':['y'],'Values':[]}}");
    EXPECT_FALSE(db["B"]);
    // The new 'A' declares only 'y'. An ordinal of -1 for 'x' shows that the table was replaced,
    // not merged with the old one.
    EXPECT_EQ(db["A"]->GetColumeOrdinal("x"), -1);
    EXPECT_EQ(db.GetTableNames(), std::vector<std::string>{"A"});
    // A reader taken before the reload still reads the table it was given.
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader["x"]->AsInt(), 1);
    db.Reset();
    EXPECT_FALSE(db.Inited());
    EXPECT_FALSE(db["A"]);
}

TEST(JsonLiteDB, MalformedTablesFailTheLoad) {
    struct Case {
        const char* doc;
        const char* message;
    };
    // The name in a message is the key of the failing token. A missing 'Columes' is reported under
    // that key as a None token, while an array element has no key and gives name="". Empty text
    // counts as a document that is not an object, not as a syntax error; the last row, which lacks
    // its closing brace, is the syntax error.
    const Case cases[] = {
        {"{'T':[1]}", "Try to do AsObject() on Array token! (name=\"T\")"},
        {"{'T':{'Values':[]}}", "Try to do AsArray() on None token! (name=\"Columes\")"},
        {"{'T':{'Columes':'ID','Values':[]}}",
         "Try to do AsArray() on String token! (name=\"Columes\")"},
        {"{'T':{'Columes':['ID',2],'Values':[]}}",
         "Try to do AsString() on Number token! (name=\"\")"},
        {"{'T':{'Columes':['ID']}}", "Try to do AsArray() on None token! (name=\"Values\")"},
        {"{'T':{'Columes':['ID'],'Values':[[1],2]}}",
         "Try to do AsArray() on Number token! (name=\"\")"},
        {"{'T':{'Columes':['ID','Name','ID'],'Values':[]}}", "Duplicate column 'ID' in table 'T'"},
        {"[{'T':1}]", "The table document is not a JSON object"},
        {"", "The table document is not a JSON object"},
        {"{'T':{'Columes':[],'Values':[]}", "Input doesn't evaluate to proper JSON text"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadError(c.doc), c.message) << c.doc;
}

TEST(JsonLiteDB, IndexByFindsRowsAndRefusesDuplicateIds) {
    JsonLiteDB db;
    db.Load(
        "{'Level':{'Columes':['ID','Info'],'Values':[[1,'a'],[2,'b'],[5,'c']]},"
        "'Dup':{'Columes':['ID'],'Values':[[1],[2],[1]]},"
        "'Short':{'Columes':['X','ID'],'Values':[[1,1],[2]]}}");
    // The index maps a cell's value to its row number: rows 0, 1 and 2 hold 1, 2 and 5, so 5 leads
    // to row 2.
    auto index = db["Level"]->IndexBy("ID");
    EXPECT_EQ(index.at(5), 2);
    EXPECT_EQ(index.size(), 3u);
    struct Case {
        const char* table;
        const char* colume;
        const char* message;
    };
    // An index is stricter than a reader. In 'Dup' the value 1 stands in rows 0 and 2, and in
    // 'Short' row 1 is [2] while 'ID' is column 1, so its cell is absent. Both are errors here, as
    // is a cell that is not a number.
    const Case cases[] = {
        {"Dup", "ID", "Duplicate ID 1 in table 'Dup' (rows 0 and 2)"},
        {"Short", "ID", "Table 'Short' row 1 has no 'ID' cell"},
        {"Level", "Key", "Table 'Level' has no column 'Key'"},
        {"Level", "Info", "Try to do AsLong() on String token! (name=\"\")"},
    };
    for (const auto& c : cases) {
        try {
            db[c.table]->IndexBy(c.colume);
            // Records the failure without throwing, so the remaining rows are still checked.
            ADD_FAILURE() << c.table << ": no error";
        } catch (const JsonException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
