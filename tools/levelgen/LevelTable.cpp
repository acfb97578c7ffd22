/*
 * Turns level rows into the text of a JSON table, puts that text into a larger document, and reads
 * the rows back. FormatLevelTable builds the text, and SpliceTable uses Scanner to find where one
 * root member's value starts and ends, so the other tables are never parsed and reprinted.
 * ReadLevelTable goes the other way through the JSON library. Writer and reader share
 * kLevelColumns and the spellings "Columes" and "Values", which have to change together.
 */
#include "LevelTable.h"

#include <cctype>
#include <exception>

#include "framework/json/Json.h"

namespace levelgen {

// The order matters: FormatLevelTable writes its cells in it, and ReadLevelTable fetches them by
// these indexes, from 0 for the id to 5 for the info text.
const char* const kLevelColumns[6] = {"ID", "Level", "BottleCount", "Row", "Column", "LevelInfo"};

void BoardShape(int bottles, int& rows, int& longest) {
    // Both divisions round up. 7 bottles at 5 per row give (7 + 4) / 5 = 2 rows, the longest (7 +
    // 1) / 2 = 4; 13 bottles at 6 per row give 3 rows, the longest 5. Zero bottles still count as
    // one row, of length 0.
    int perRow = bottles <= 10 ? 5 : 6;
    rows = bottles <= perRow ? 1 : (bottles + perRow - 1) / perRow;
    longest = rows == 0 ? 0 : (bottles + rows - 1) / rows;
}

std::string FormatLevelTable(const std::vector<LevelRow>& rows) {
    std::string s = "{\n\"Columes\": [";
    for (int i = 0; i < 6; ++i) {
        if (i) s += ", ";
        yondo::JsonWriter::AppendQuoted(s, kLevelColumns[i]);
    }
    s += "],\n\"Values\": [";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& r = rows[i];
        // The separator goes before each row but the first, since JSON allows no comma after the
        // last one.
        s += i ? ",\n" : "\n";
        s += '[' + std::to_string(r.id) + ',' + std::to_string(r.level) + ',' +
             std::to_string(r.bottleCount) + ',' + std::to_string(r.row) + ',' +
             std::to_string(r.column) + ',';
        yondo::JsonWriter::AppendQuoted(s, r.info);
        s += ']';
    }
    s += "\n]\n}";
    return s;
}

namespace {

// A small scanner over the document text: enough to find where each root
// member starts and ends. The JSON library checks the text properly
// afterwards; this only needs to skip strings and nested brackets.
struct Scanner {
    std::string_view t;
    std::size_t i = 0;

    void Blanks() {
        while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    }
    bool String(std::string* out) {
        if (i >= t.size() || t[i] != '"') return false;
        ++i;
        while (i < t.size() && t[i] != '"') {
            // Stepping over the backslash keeps an escaped quote from ending the string. Escapes
            // are not decoded: \" yields a quote, but \n yields the letter n.
            if (t[i] == '\\') ++i;
            if (out && i < t.size()) *out += t[i];
            ++i;
        }
        if (i >= t.size()) return false;
        ++i;
        return true;
    }
    bool Value() {
        Blanks();
        if (i >= t.size()) return false;
        if (t[i] == '"') return String(nullptr);
        if (t[i] == '{' || t[i] == '[') {
            int depth = 0;
            while (i < t.size()) {
                char ch = t[i];
                if (ch == '"') {
                    if (!String(nullptr)) return false;
                    continue;
                }
                if (ch == '{' || ch == '[') ++depth;
                if (ch == '}' || ch == ']') --depth;
                ++i;
                // Tested after the step, so i ends just past the closing bracket. Only depth is
                // counted; the kinds of bracket are not matched against each other.
                if (depth == 0) return true;
            }
            return false;
        }
        while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' &&
               !std::isspace(static_cast<unsigned char>(t[i])))
            ++i;
        return true;
    }
};

}  // namespace

bool SpliceTable(std::string& document, std::string_view name, std::string_view tableText,
                 std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::string member;
    yondo::JsonWriter::AppendQuoted(member, name);
    // The scanner only views the document's buffer, so the document may be edited only once
    // scanning is over; each edit below is followed by a return.
    Scanner sc{document};
    sc.Blanks();
    if (sc.i == document.size()) {
        document = "{\n" + member + ": " + std::string(tableText) + "\n}\n";
        return true;
    }
    if (document[sc.i] != '{') return fail("the document's root is not an object");
    ++sc.i;
    bool any = false;
    for (;;) {
        sc.Blanks();
        if (sc.i < document.size() && document[sc.i] == '}') break;
        std::string key;
        if (!sc.String(&key))
            return fail("expected a table name at offset " + std::to_string(sc.i));
        sc.Blanks();
        if (sc.i >= document.size() || document[sc.i] != ':')
            return fail("expected ':' after \"" + key + "\"");
        ++sc.i;
        sc.Blanks();
        std::size_t valueStart = sc.i;
        if (!sc.Value()) return fail("the value of \"" + key + "\" does not end");
        if (key == name) {
            document.replace(valueStart, sc.i - valueStart, tableText);
            return true;
        }
        any = true;
        sc.Blanks();
        if (sc.i < document.size() && document[sc.i] == ',') {
            ++sc.i;
            continue;
        }
        if (sc.i < document.size() && document[sc.i] == '}') break;
        return fail("expected ',' or '}' after \"" + key + "\"");
    }
    // Not there yet: add it as the last member, after the last value.
    std::size_t close = sc.i;
    std::size_t end = close;
    while (end > 0 && std::isspace(static_cast<unsigned char>(document[end - 1]))) --end;
    std::string insert = (any ? ",\n" : "\n") + member + ": " + std::string(tableText) + "\n";
    // The blanks before the closing brace are replaced too, which puts the comma right after the
    // last value: {"A": 1 } becomes {"A": 1, with the new member and the brace on lines of their
    // own.
    document.replace(end, close - end, insert);
    return true;
}

bool ReadLevelTable(const std::string& document, std::vector<LevelRow>& rows,
                    std::vector<std::string>& problems, std::string* error) {
    rows.clear();
    try {
        yondo::JPtr<yondo::JObject> root = yondo::JObject::Parse(document);
        if (!root) {
            if (error) *error = "the document's root is not an object";
            return false;
        }
        yondo::JPtr<yondo::JToken> table = (*root)["Level"];
        if (!table->IsObject()) {
            if (error) *error = "no \"Level\" table";
            return false;
        }
        yondo::JPtr<yondo::JArray> columns = (*table)["Columes"]->AsArray();
        int ordinal[6];
        for (int c = 0; c < 6; ++c) {
            ordinal[c] = -1;
            // Keeping positions lets the document list its columns in any order, with extra ones
            // among them. The loop runs on after a match, so the last of a repeated name counts.
            for (int k = 0; k < columns->Count(); ++k)
                if ((*columns)[k]->AsString() == kLevelColumns[c]) ordinal[c] = k;
            if (ordinal[c] < 0) {
                if (error)
                    *error =
                        std::string("the Level table has no column \"") + kLevelColumns[c] + "\"";
                return false;
            }
        }
        yondo::JPtr<yondo::JArray> values = (*table)["Values"]->AsArray();
        for (int n = 0; n < values->Count(); ++n) {
            // Each row has its own try, so a bad one adds a line to problems and the rest are
            // still read. The result is true even then, so callers need to look at problems as
            // well.
            try {
                yondo::JPtr<yondo::JArray> cells = (*values)[n]->AsArray();
                auto cell = [&](int c) -> yondo::JPtr<yondo::JToken> {
                    if (ordinal[c] >= cells->Count())
                        throw std::runtime_error(std::string("no cell \"") + kLevelColumns[c] +
                                                 "\"");
                    return (*cells)[ordinal[c]];
                };
                LevelRow r;
                r.id = cell(0)->AsInt();
                r.level = cell(1)->AsInt();
                r.bottleCount = cell(2)->AsInt();
                r.row = cell(3)->AsInt();
                r.column = cell(4)->AsInt();
                r.info = cell(5)->AsString();
                rows.push_back(std::move(r));
            } catch (const std::exception& e) {
                problems.push_back("row " + std::to_string(n + 1) + ": " + e.what());
            }
        }
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

}  // namespace levelgen
