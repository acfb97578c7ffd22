#pragma once
// The read-only table store built once from the game's data document.
//
// Document shape: a JSON object whose members are tables, each
//   {"Columes": ["ID", "Name", ...], "Values": [[1, "A", ...], ...]}
// ("Columes" is spelled so in the shipped data). A row may be shorter than
// the column list (its missing cells read as absent) or longer (extra cells
// only by position). Tables share the row arrays of the parsed document.
//
//   JsonLiteDB db;
//   db.Load(JObject::Parse(text));
//   auto reader = db["Level"]->GetReader();
//   while (reader.Read()) levels.push_back({reader["ID"]->AsInt(),
//   reader["LevelInfo"]->AsString()});

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/json/Json.h"

namespace yondo {

namespace detail {
// Lets the name maps be searched with a string_view, without making a string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
}  // namespace detail

class JsonLiteDB {
public:
    class TableReader;

    class Table : public std::enable_shared_from_this<Table> {
    public:
        // Builds the table from its member of the document; throws
        // JInvalidTypeException when the member is not an object or its
        // "Columes"/"Values" are not arrays (of strings / of arrays), and
        // JsonException when two columns share a name.
        Table(std::string name, const JPtr<JToken>& table);

        const std::string& Name() const { return name_; }
        int RowsCount() const { return static_cast<int>(values_.size()); }
        // The column's position, or -1 when there is no such column.
        int GetColumeOrdinal(std::string_view name) const;
        const std::vector<std::string>& Columes() const { return columeNames_; }
        // The cell, or an empty handle when the row or column is outside the
        // table or the row is too short.
        JPtr<JToken> GetValue(int row, int colume) const;
        // The row array, or an empty handle when out of range.
        JPtr<JArray> GetRow(int row) const;
        // Row position by the integer key in a column, for tables whose rows
        // are looked up by ID. Throws JsonException naming both rows when a
        // key appears twice, and the node exception when a cell is missing or
        // not a number.
        std::unordered_map<int64_t, int> IndexBy(std::string_view colume) const;
        // A new reader positioned before the first row.
        TableReader GetReader() const;

    private:
        std::string name_;
        std::vector<std::string> columeNames_;
        std::unordered_map<std::string, int, detail::NameHash, std::equal_to<>> columes_;
        std::vector<JPtr<JArray>> values_;
    };

    // Forward-only cursor over a table's rows; keeps the table alive.
    class TableReader {
    public:
        explicit TableReader(std::shared_ptr<const Table> table) : table_(std::move(table)) {}
        // Moves to the next row; false once past the last (and ever after).
        bool Read();
        // The current row's cell in that column, or an empty handle when the
        // column does not exist, the row is too short or no row is current.
        JPtr<JToken> operator[](std::string_view colume) const;
        int Index() const { return index_; }
        // The current row as compact JSON text (empty when no row is current).
        std::string ToString() const;

    private:
        std::shared_ptr<const Table> table_;
        int index_ = -1;
    };

    // Replaces every table with those of the document. On failure the
    // exception passes to the caller and the store is left empty and not
    // loaded; a document that is not an object fails with a JsonException.
    void Load(const JPtr<JObject>& json);
    void Load(std::string_view json);
    void Reset();
    bool Inited() const { return inited_; }

    // The table, or an empty handle when absent or nothing is loaded.
    std::shared_ptr<const Table> operator[](std::string_view name) const;
    std::shared_ptr<const Table> GetTable(std::string_view name) const { return (*this)[name]; }
    // A reader of the named table, or none (one "tables" line logged) when the
    // data lacks it.
    std::optional<TableReader> GetReader(std::string_view name) const;
    const std::vector<std::string>& GetTableNames() const { return names_; }

private:
    std::unordered_map<std::string, std::shared_ptr<const Table>, detail::NameHash, std::equal_to<>>
        tables_;
    std::vector<std::string> names_;
    bool inited_ = false;
};

}  // namespace yondo
