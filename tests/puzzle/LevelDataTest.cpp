#include "puzzle/LevelData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/json/Json.h"
#include "framework/tables/JsonLiteDB.h"

using namespace game;

namespace {

// What a reader made of a cell: the entries of every bottle, or that it threw.
std::optional<std::vector<std::vector<int>>> Read(
    std::vector<LevelInfo> (*reader)(std::string_view), std::string_view cell) {
    try {
        std::vector<std::vector<int>> bottles;
        for (const LevelInfo& info : reader(cell)) {
            EXPECT_EQ(info.Amount, static_cast<int>(info.InfoList.size())) << cell;
            bottles.push_back(info.InfoList);
        }
        return bottles;
    } catch (const yondo::JsonException&) {
        return std::nullopt;
    }
}

void ExpectSameReading(std::string_view cell) {
    EXPECT_EQ(Read(ParseInfoList, cell), Read(ParseInfoListByDocument, cell)) << cell;
}

}  // namespace

// The quick reader takes the usual cells itself and must hand every other one
// to the document reading: cells near the edge of what it takes, each side.
TEST(LevelInfoCell, QuickReadingMatchesTheDocumentOnTrickyCells) {
    const char* cells[] = {
        "[[1,2,2,1],[3,3]]",
        " [ [ 1 , 2 ] ,\n\t[3]\r] ",
        "[]",
        "[[]]",
        "[[0]]",
        "[\"[1,2]\",[3],\"[]\",\"\"]",
        "[\"[ 4 , x ]\"]",
        "[\"[1,\\u0032]\"]",  // an escape inside a string element
        "[\"[1,\\\"2\\\"]\"]",
        "[\"a\tb\"]",               // a raw tab in a string: not JSON
        "[[1,[2,[3]]]]",            // nested arrays read as their text
        "[[1.5],[2e1],[-3],[-0]]",  // other numbers are written back as JSON writes them
        "[[123456789],[1234567890],[2147483648],[99999999999]]",
        "[[007]]",
        "[[01]]",
        "[[true,null,\"4\"]]",
        "[[{\"a\":1}]]",
        "[1,2]",
        "[\"[1]\",7]",
        "{\"a\":[1]}",
        "5",
        "",
        "   ",
        "[[1]] trailing",
        "[[1]",
        "[[1],]",
        "[[1,]]",
        "[[,1]]",
        "[",
        "[\"[1]",
        "\xEF\xBB\xBF[[1]]",  // a byte-order mark
    };
    for (const char* cell : cells) ExpectSameReading(cell);
}

TEST(LevelInfoCell, QuickReadingMatchesTheDocumentOnEveryShippedLevel) {
    std::ifstream in(std::string(TUBESORT_ASSET_DIR) + "/Data.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    yondo::JsonLiteDB db;
    db.Load(text.str());
    auto table = db["Level"];
    ASSERT_TRUE(table);
    auto reader = table->GetReader();
    int rows = 0;
    while (reader.Read()) {
        ExpectSameReading(reader["LevelInfo"]->AsString());
        ++rows;
    }
    EXPECT_GE(rows, 3000);
}
