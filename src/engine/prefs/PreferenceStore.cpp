#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/FaultVfs.h"
#include "engine/storage/AsideName.h"
#include "engine/storage/DiskWriter.h"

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

// What the file itself is to blame for. A full disk, an I/O error, a lock or
// a lack of memory says nothing about the file.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Every store's revisions come from one counter, so two stores never share one.
uint64_t NextRevision() {
    static uint64_t counter = 0;
    return ++counter;
}

}  // namespace

struct PreferenceStore::Disk {
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    // Changes not yet committed: every key's newest value (none = deleted),
    // after emptying the table when clearAll is set.
    bool clearAll = false;
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    // The last commit failed; said once, until one succeeds again.
    bool failing = false;

    ~Disk() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        if (db) sqlite3_close_v2(db);
    }

    bool HasPending() const { return clearAll || !pending.empty(); }

    static int Step(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int Put(const std::string& key, const Value& value) {
        sqlite3_stmt* s = upsert;
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (auto* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(s, 2, KindInt);
            sqlite3_bind_int(s, 3, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(s, 2, KindFloat);
            sqlite3_bind_double(s, 3, *f);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int(s, 2, KindString);
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        return Step(s);
    }

    int Delete(const std::string& key) {
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Step(remove);
    }

    // One transaction with everything pending. Returns what the main loop should
    // hear: the first failure, and the first success after failures.
    DiskWriter::FollowUp Commit() {
        if (!HasPending()) return {};
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && clearAll) rc = Step(removeAll);
        for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it)
            rc = it->second ? Put(it->first, *it->second) : Delete(it->first);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const std::string why = DbError(db);
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            if (failing) return {};
            failing = true;
            std::string what = clearAll ? std::string("deleting all values")
                                        : "storing \"" + pending.begin()->first + "\"";
            if (pending.size() > 1) what += " and " + std::to_string(pending.size() - 1) + " more";
            return [message = "cannot commit " + what + " to " + path + ": " + why +
                              "; kept in memory, trying again with the next change"] {
                Log::Error(kTag, message);
            };
        }
        pending.clear();
        clearAll = false;
        if (!failing) return {};
        failing = false;
        return [message = "values reach " + path + " again"] { Log::Info(kTag, message); };
    }
};

PreferenceStore::PreferenceStore() : revision_(NextRevision()) {}

PreferenceStore::PreferenceStore(const std::filesystem::path& dataFolder, DiskWriter* writer)
    : path_(dataFolder / kFileName), writer_(writer), revision_(NextRevision()) {
    if (!writer_) {
        ownWriter_ = std::make_unique<DiskWriter>();
        writer_ = ownWriter_.get();
    }
    Open();
}

std::unique_ptr<PreferenceStore> PreferenceStore::CreateInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

PreferenceStore::~PreferenceStore() {
    if (disk_ && !Flush()) {
        Log::Error(kTag, "closing " + path_.string() + " with changes the disk refused");
    }
    CloseDatabase();
}

void PreferenceStore::CloseDatabase() {
    disk_.reset();
}

void PreferenceStore::Touch() {
    revision_ = NextRevision();
}

void PreferenceStore::KeepInMemory(const std::string& why) {
    Log::Error(kTag, why + "; the file is left as it is and values are kept in memory only");
    CloseDatabase();
}

void PreferenceStore::Open() {
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);

    disk_ = std::make_unique<Disk>();
    disk_->path = path_.string();
    // NOMUTEX: opened here, then used by the writer thread alone.
    int rc = sqlite3_open_v2(path_.c_str(), &disk_->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             FaultVfsName());
    sqlite3* db = disk_->db;
    if (rc != SQLITE_OK) {
        Log::Error(kTag, "cannot open " + path_.string() + ": " + DbError(db) +
                             "; values are kept in memory only");
        CloseDatabase();
        return;
    }
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_db_readonly(db, "main") == 1) {
        // Write-protected: every set would fail, so keep what can be read and
        // carry on in memory.
        Log::Error(kTag,
                   "read-only database " + path_.string() + "; changes are kept in memory only");
        startedAfresh_ = true;  // a damaged page found while reading does not replace it
        Load();
        CloseDatabase();
        return;
    }

    // WAL with FULL sync: each commit is on disk when it returns, at one sync
    // per commit instead of the rollback journal's several.
    // The first statement is also where a file that is not a database shows up.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;";
    char* message = nullptr;
    rc = sqlite3_exec(db, setup, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string why = message ? message : DbError(db);
        sqlite3_free(message);
        if (IsDamage(rc)) {
            CloseDatabase();
            StartAfresh("unusable database " + path_.string() + ": " + why);
            return;
        }
        // The disk, not the file: read what can be read and leave the file for
        // a run that finds the disk well again.
        Load();
        if (disk_) KeepInMemory("cannot use " + path_.string() + ": " + why);
        return;
    }

    const char* upsert =
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
        " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    if (sqlite3_prepare_v2(db, upsert, -1, &disk_->upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &disk_->remove, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs", -1, &disk_->removeAll, nullptr) != SQLITE_OK) {
        KeepInMemory("cannot prepare statements on " + path_.string() + ": " + DbError(db));
        return;
    }
    Load();
}

void PreferenceStore::Load() {
    sqlite3* db = disk_->db;
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = "cannot read " + path_.string() + ": " + DbError(db);
        if (IsDamage(rc)) {
            CloseDatabase();
            StartAfresh(why);
        } else {
            KeepInMemory(why);
        }
        return;
    }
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
        // Part way through: keep what was read.
        const std::string why = "cannot read " + path_.string() + ": " + DbError(db) + " after " +
                                std::to_string(values_.size()) + " values";
        if (IsDamage(rc)) {
            CloseDatabase();
            StartAfresh(why);
        } else {
            KeepInMemory(why);
        }
        return;
    }
    if (skipped > 0)
        Log::Warning(kTag,
                     "ignored " + std::to_string(skipped) + " malformed rows in " + path_.string());
    if (!disk_->upsert) return;  // read-only, or read on the way to memory

    // Every row read is not yet every page sound: an index or a free page can be
    // damaged under rows that still read.
    std::string verdict;
    rc = sqlite3_exec(
        db, "PRAGMA quick_check",
        [](void* out, int, char** values, char**) {
            if (static_cast<std::string*>(out)->empty() && values[0])
                *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &verdict, nullptr);
    if (rc == SQLITE_OK && verdict == "ok") return;
    const std::string why =
        "corrupt database " + path_.string() + ": " + (rc == SQLITE_OK ? verdict : DbError(db));
    if (rc == SQLITE_OK || IsDamage(rc)) {
        CloseDatabase();
        StartAfresh(why);
    } else {
        KeepInMemory(why);
    }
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
    const fs::path aside = AsideName(path_);
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Error(kTag, why + "; cannot move it aside (" + ec.message() +
                             "); values are kept in memory only");
        return;
    }
    for (const char* side : {"-wal", "-shm"}) {
        std::error_code ignored;
        fs::path file = path_.string() + side;
        if (fs::exists(file, ignored)) fs::rename(file, aside.string() + side, ignored);
    }
    Log::Error(kTag, why + "; kept as " + aside.string() + ", starting a new database with the " +
                         std::to_string(values_.size()) + " values read");
    const auto carried = values_;
    Open();
    if (!disk_) return;  // Open has said why
    // Nothing of this store is with the writer yet: commit here, before play.
    for (const auto& [key, value] : carried) disk_->pending[key] = value;
    if (auto said = disk_->Commit()) said();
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
    Change(key, Value(value));
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Change(key, Value(value));
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Change(key, Value(std::string(value)));
}
void PreferenceStore::DeleteKey(std::string_view key) {
    Change(key, std::nullopt);
}

void PreferenceStore::Change(std::string_view key, std::optional<Value> value) {
    if (value) {
        values_.insert_or_assign(std::string(key), *value);
    } else if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
    Touch();
    Hand([key = std::string(key), value = std::move(value)](Disk& disk) mutable {
        disk.pending.insert_or_assign(std::move(key), std::move(value));
    });
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    Touch();
    Hand([](Disk& disk) {
        disk.pending.clear();
        disk.clearAll = true;
    });
}

void PreferenceStore::Hand(std::function<void(Disk&)> change) {
    if (!disk_) return;
    writer_->Post([disk = disk_.get(), change = std::move(change)] {
        if (change) change(*disk);
        return disk->Commit();
    });
}

bool PreferenceStore::Flush() {
    if (!disk_) return false;
    writer_->Flush();
    // The writer is idle now: what it left pending was refused; try once more.
    if (disk_->HasPending()) {
        Hand({});
        writer_->Flush();
    }
    return !disk_->HasPending();
}

}  // namespace engine
