/*
 * Builds named tables from a parsed JSON document and serves their cells by row and column,
 * through an ID index or through a forward cursor. Load fills the store; lookups then hand out
 * shared ownership of constant tables, so a table or reader already held stays usable after Reset
 * or another Load. Lookups outside a table give empty handles, while malformed data throws during
 * building or indexing.
 */
#include "framework/tables/JsonLiteDB.h"

#include <cassert>

#include "engine/core/Log.h"

namespace yondo {

// [SECTION] Table

JsonLiteDB::Table::Table(std::string name, const JPtr<JToken>& table) : name_(std::move(name)) {
    JPtr<JObject> object = table->AsObject();
    JPtr<JArray> columes = (*object)["Columes"]->AsArray();
    columeNames_.reserve(columes->Count());
    for (int i = 0; i < columes->Count(); ++i) {
        const std::string& colume = columes->At(i)->AsString();
        // Maps the name to its position; emplace refuses a name already present, so a column name
        // can't silently point to two positions.
        if (!columes_.emplace(colume, i).second) {
            throw JsonException("Duplicate column '" + colume + "' in table '" + name_ + "'");
        }
        columeNames_.push_back(colume);
    }
    JPtr<JArray> values = (*object)["Values"]->AsArray();
    values_.reserve(values->Count());
    for (int i = 0; i < values->Count(); ++i) values_.push_back(values->At(i)->AsArray());
}

// The -1 for an unknown name can go straight into GetValue, which answers a negative column with
// an empty handle.
int JsonLiteDB::Table::GetColumeOrdinal(std::string_view name) const {
    auto found = columes_.find(name);
    return found == columes_.end() ? -1 : found->second;
}

JPtr<JToken> JsonLiteDB::Table::GetValue(int row, int colume) const {
    if (row < 0 || row >= RowsCount() || colume < 0) return {};
    const JArray& cells = *values_[row];
    // Checked against this row's own length, not the column list, because rows may differ in
    // length.
    if (colume >= cells.Count()) return {};
    return cells.At(colume);
}

JPtr<JArray> JsonLiteDB::Table::GetRow(int row) const {
    if (row < 0 || row >= RowsCount()) return {};
    return values_[row];
}

std::unordered_map<int64_t, int> JsonLiteDB::Table::IndexBy(std::string_view colume) const {
    std::unordered_map<int64_t, int> index;
    int ordinal = GetColumeOrdinal(colume);
    if (ordinal < 0) {
        throw JsonException("Table '" + name_ + "' has no column '" + std::string(colume) + "'");
    }
    index.reserve(values_.size());
    for (int row = 0; row < RowsCount(); ++row) {
        JPtr<JToken> cell = GetValue(row, ordinal);
        if (!cell) {
            throw JsonException("Table '" + name_ + "' row " + std::to_string(row) + " has no '" +
                                std::string(colume) + "' cell");
        }
        // On a repeated key emplace keeps the earlier entry, so at->second is the first row
        // holding it. IDs 5, 7, 5 throw, naming rows 0 and 2.
        auto [at, added] = index.emplace(cell->AsLong(), row);
        if (!added) {
            throw JsonException("Duplicate " + std::string(colume) + " " +
                                std::to_string(at->first) + " in table '" + name_ + "' (rows " +
                                std::to_string(at->second) + " and " + std::to_string(row) + ")");
        }
    }
    return index;
}

// shared_from_this needs a table owned by a shared_ptr, as Load creates them; on any other table
// it throws std::bad_weak_ptr.
JsonLiteDB::TableReader JsonLiteDB::Table::GetReader() const {
    return TableReader(shared_from_this());
}

// [SECTION] TableReader

bool JsonLiteDB::TableReader::Read() {
    // Stops at RowsCount(), one past the last row. With two rows the index goes -1, 0, 1, 2 and
    // then stays at 2, so further calls keep returning false.
    if (index_ < table_->RowsCount()) ++index_;
    return index_ < table_->RowsCount();
}

JPtr<JToken> JsonLiteDB::TableReader::operator[](std::string_view colume) const {
    return table_->GetValue(index_, table_->GetColumeOrdinal(colume));
}

std::string JsonLiteDB::TableReader::ToString() const {
    JPtr<JArray> row = table_->GetRow(index_);
    // Without a current row, a build with asserts stops here; one with NDEBUG goes on to return an
    // empty text.
    assert(row && "TableReader::ToString() needs a current row; call Read() first");
    return row ? row->ToString() : std::string();
}

// [SECTION] Store

void JsonLiteDB::Reset() {
    tables_.clear();
    names_.clear();
    inited_ = false;
}

void JsonLiteDB::Load(const JPtr<JObject>& json) {
    // Comes before the null check, so a null document also empties the store.
    Reset();
    if (!json) throw JsonException("The table document is not a JSON object");
    // Built aside so a failing table leaves no half-loaded store behind.
    decltype(tables_) tables;
    std::vector<std::string> names;
    for (const JObject::Member& member : json->Members()) {
        std::string name(member.key);
        auto table = std::make_shared<const Table>(name, member.value);
        // The name serves as map key first and is moved into the list last, since a moved-from
        // string no longer holds it.
        tables[name] = std::move(table);
        names.push_back(std::move(name));
    }
    tables_ = std::move(tables);
    names_ = std::move(names);
    inited_ = true;
}

void JsonLiteDB::Load(std::string_view json) {
    Load(JObject::Parse(json));
}

std::shared_ptr<const JsonLiteDB::Table> JsonLiteDB::operator[](std::string_view name) const {
    if (!inited_) return {};
    auto found = tables_.find(name);
    return found == tables_.end() ? nullptr : found->second;
}

// Unlike operator[], a miss is logged here, and the message tells an unknown name from a store
// with nothing loaded.
std::optional<JsonLiteDB::TableReader> JsonLiteDB::GetReader(std::string_view name) const {
    std::shared_ptr<const Table> table = (*this)[name];
    if (!table) {
        engine::Log::Warning("tables", "no table \"" + std::string(name) + "\" in the data" +
                                           (inited_ ? "" : " (nothing is loaded)"));
        return std::nullopt;
    }
    return TableReader(std::move(table));
}

}  // namespace yondo
