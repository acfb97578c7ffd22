#pragma once

// The durable key-value store behind PlayerPrefs: one SQLite database
// "prefs.sqlite3" in the application's data folder. Reads are served from a
// map loaded at open, so they are cheap enough to call every frame. A set
// changes the map at once and hands the commit to the disk writer (one synced
// transaction on the writer thread, in the order the sets were made): a frame
// never waits for the disk. Flush() waits until everything set so far is on
// disk; closing the store flushes.
//
// A key holds one value of one type. Setting a value of another type replaces
// it; a typed Get of a key that holds another type returns the default, as a
// Get of a missing key does.
//
// Damaged means the file is not a database, is corrupt part way, or fails its
// integrity check at open: it is moved aside as "prefs.sqlite3.bad-<stamp>"
// (see AsideName), never deleted, and a new one is started with whatever
// values could be read. Nothing else counts as damage. A commit the disk
// refuses (full, an I/O error) keeps the database and the value in memory,
// logs once, and is tried again with the next change and at every Flush until
// it succeeds. A database that cannot be opened or read at all (the folder is
// not usable, the disk refuses even to read) or is write-protected is left as
// it is, read where possible, and the store runs in memory: the game keeps
// going but nothing set from then on survives the run (IsPersistent() says
// which).
//
// Main loop only: the store takes no lock; the writer thread only ever sees
// the database handle and the changes handed to it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class DiskWriter;

// Kept for callers that guard a set; the store itself no longer throws it.
class PlayerPrefsException : public std::runtime_error {
public:
    explicit PlayerPrefsException(const std::string& message) : std::runtime_error(message) {}
};

class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens (creating when missing) dataFolder/prefs.sqlite3. Commits go to
    // `writer` (not owned; it must outlive the store), or to a writer of the
    // store's own when none is given.
    explicit PreferenceStore(const std::filesystem::path& dataFolder, DiskWriter* writer = nullptr);
    // A store that never touches the disk.
    static std::unique_ptr<PreferenceStore> CreateInMemory();
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Reads
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    size_t Count() const { return values_.size(); }
    // Changes with every set or delete, and differs between stores: a cache of
    // something read here is good while this is unchanged.
    uint64_t Revision() const { return revision_; }

    // Writes: in memory at once, on disk after the writer's commit.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Waits until every change made so far has been committed; true when all of
    // them are on disk (false in memory, or while the disk refuses).
    bool Flush();

    // False when running in memory (no folder given, or the database was unusable).
    bool IsPersistent() const { return disk_ != nullptr; }
    const std::filesystem::path& GetFilePath() const { return path_; }

private:
    using Value = std::variant<int, float, std::string>;
    // The database side, touched only by the writer once the store is open.
    struct Disk;

    PreferenceStore();
    void Open();
    void Load();
    void CloseDatabase();
    // Moves a damaged file aside and opens a new one holding what could be read.
    void StartAfresh(const std::string& why);
    // In memory for the run, the file left as it is.
    void KeepInMemory(const std::string& why);
    void Change(std::string_view key, std::optional<Value> value);
    void Hand(std::function<void(Disk&)> change);
    const Value* Find(std::string_view key) const;
    void Touch();

    std::filesystem::path path_;
    std::unique_ptr<Disk> disk_;
    std::unique_ptr<DiskWriter> ownWriter_;
    DiskWriter* writer_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    uint64_t revision_ = 0;
    bool startedAfresh_ = false;
};

}  // namespace engine
