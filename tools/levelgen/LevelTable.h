#pragma once

// The "Level" table of the data document: its rows, its text, and putting
// it into a document without touching the other tables.

#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

// One row, in the table's column order.
struct LevelRow {
    int id = 0;
    int level = 0;
    int bottleCount = 0;  // filled and empty bottles at the start
    int row = 0;          // rows the board is laid out in (carried; the game lays out itself)
    int column = 0;       // bottles in the longest row (carried likewise)
    std::string info;     // "LevelInfo": JSON array text, one element per filled bottle
};

extern const char* const
    kLevelColumns[6];  // "ID", "Level", "BottleCount", "Row", "Column", "LevelInfo"

// Row and Column for a board of n bottles, as the play screen lays it out:
// five per row up to ten bottles, six above, at most three rows.
void BoardShape(int bottles, int& rows, int& longest);

// The table as JSON text, one row per line so a change reads as a diff.
std::string FormatLevelTable(const std::vector<LevelRow>& rows);

// Replaces the value of the root member `name` in the document text, or
// adds the member at the end; every other byte stays as it was. An empty
// document becomes one holding just that member. False, with a reason,
// when the root is not a JSON object.
bool SpliceTable(std::string& document, std::string_view name, std::string_view tableText,
                 std::string* error);

// Reads the "Level" table from a whole data document with the game's JSON
// library. Returns false with a reason when the document or the table is
// malformed; `problems` gets one line per row that cannot be read.
bool ReadLevelTable(const std::string& document, std::vector<LevelRow>& rows,
                    std::vector<std::string>& problems, std::string* error);

}  // namespace levelgen
