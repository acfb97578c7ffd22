#include "engine/prefs/PreferenceStore.h"

#include <ctime>

#include <sqlite3.h>

#include "engine/core/Log.h"

#include <cassert>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "prefs";

// Stored in the "kind" column, so a float that happens to be whole (or a
// string that looks like a number) comes back as the type it was set with.
enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2 };

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value)";

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

}  // namespace

struct PreferenceStore::Statements {
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~Statements() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
    }
};

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(const std::filesystem::path& dataFolder)
    : path_(dataFolder / kFileName) {
    Open();
}

std::unique_ptr<PreferenceStore> PreferenceStore::CreateInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

PreferenceStore::~PreferenceStore() {
    CloseDatabase();
}

void PreferenceStore::CloseDatabase() {
    statements_.reset();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void PreferenceStore::Open() {
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);

    sqlite3* db = nullptr;
    // NOMUTEX: the store lives on the main loop only.
    int rc =
        sqlite3_open_v2(path_.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error(kTag, "cannot open " + path_.string() + ": " + DbError(db) +
                             "; values are kept in memory only");
        sqlite3_close_v2(db);
        return;
    }
    db_ = db;
    sqlite3_busy_timeout(db_, 2000);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        // Write-protected: every set would fail, so keep what can be read and
        // carry on in memory rather than throw on each one.
        Log::Error(kTag,
                   "read-only database " + path_.string() + "; changes are kept in memory only");
        startedAfresh_ = true;  // a damaged page found while reading does not replace it
        Load();
        CloseDatabase();
        return;
    }

    // WAL with FULL sync: each commit is on disk when it returns, at one sync
    // per set instead of the rollback journal's several.
    // The first statement is also where a file that is not a database shows up.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;";
    char* message = nullptr;
    rc = sqlite3_exec(db_, setup, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string why = message ? message : DbError(db_);
        sqlite3_free(message);
        CloseDatabase();
        StartAfresh("unusable database " + path_.string() + ": " + why);
        return;
    }

    statements_ = std::make_unique<Statements>();
    const char* upsert =
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
        " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    if (sqlite3_prepare_v2(db_, upsert, -1, &statements_->upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &statements_->remove,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &statements_->removeAll, nullptr) !=
            SQLITE_OK) {
        Log::Error(kTag, "cannot prepare statements on " + path_.string() + ": " + DbError(db_) +
                             "; values are kept in memory only");
        CloseDatabase();
        return;
    }
    Load();
}

void PreferenceStore::Load() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &select, nullptr) !=
        SQLITE_OK) {
        Log::Error(kTag, "cannot read " + path_.string() + ": " + DbError(db_) +
                             "; values are kept in memory only");
        CloseDatabase();
        return;
    }
    int rc;
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "",
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        int kind = sqlite3_column_int(select, 1);
        int type = sqlite3_column_type(select, 2);
        if (kind == KindInt && type == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(select, 2);
            // Only ever written from an int; a wider number is a foreign row.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                ++skipped;
                continue;
            }
            values_[key] = static_cast<int>(v);
        } else if (kind == KindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            values_[key] = static_cast<float>(sqlite3_column_double(select, 2));
        } else if (kind == KindFloat && type == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            values_[key] = std::numeric_limits<float>::quiet_NaN();
        } else if (kind == KindString && type == SQLITE_TEXT) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            values_[key] =
                std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 2)));
        } else {
            ++skipped;
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        // A damaged page part way through: keep what was read and carry it over.
        const std::string why = "corrupt database " + path_.string() + ": " + DbError(db_) +
                                " after " + std::to_string(values_.size()) + " values";
        CloseDatabase();
        StartAfresh(why);
        return;
    }
    if (skipped > 0)
        Log::Warning(kTag,
                     "ignored " + std::to_string(skipped) + " malformed rows in " + path_.string());
}

void PreferenceStore::StartAfresh(const std::string& why) {
    // Once only: a fresh database that fails as well points at the folder, not the file.
    std::error_code ec;
    if (startedAfresh_ || !fs::is_regular_file(path_, ec)) {
        Log::Error(kTag, why + "; values are kept in memory only");
        return;
    }
    startedAfresh_ = true;
    // The damaged file is kept for whoever wants to look at it, never deleted.
    const std::string base = path_.string() + ".bad-" + std::to_string(std::time(nullptr));
    std::string aside = base;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Error(kTag, why + "; cannot move it aside (" + ec.message() +
                             "); values are kept in memory only");
        return;
    }
    for (const char* side : {"-wal", "-shm"}) {
        std::error_code ignored;
        fs::path file = path_.string() + side;
        if (fs::exists(file, ignored)) fs::rename(file, aside + side, ignored);
    }
    Log::Error(kTag, why + "; kept as " + aside + ", starting a new database with the " +
                         std::to_string(values_.size()) + " values read");
    const auto carried = values_;
    Open();
    if (!db_) return;  // Open has said why
    for (const auto& [key, value] : carried) Write(key, value);
}

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                                                        : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Write(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

void PreferenceStore::Write(std::string_view key, Value value) {
    if (db_) {
        sqlite3_stmt* s = statements_->upsert;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (auto* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(s, 2, KindInt);
            sqlite3_bind_int(s, 3, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(s, 2, KindFloat);
            sqlite3_bind_double(s, 3, *f);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int(s, 2, KindString);
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
            Log::Error(kTag, "cannot store \"" + std::string(key) + "\": " + DbError(db_));
            throw PlayerPrefsException("Could not store preference value");
        }
    }
    values_.insert_or_assign(std::string(key), std::move(value));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (db_) {
        sqlite3_stmt* s = statements_->remove;
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
            Log::Error(kTag, "cannot delete \"" + std::string(key) + "\": " + DbError(db_));
            throw PlayerPrefsException("Could not store preference value");
        }
    }
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void PreferenceStore::DeleteAll() {
    if (db_) {
        sqlite3_stmt* s = statements_->removeAll;
        sqlite3_reset(s);
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
            Log::Error(kTag, "cannot delete all values: " + DbError(db_));
            throw PlayerPrefsException("Could not store preference value");
        }
    }
    values_.clear();
}

}  // namespace engine
