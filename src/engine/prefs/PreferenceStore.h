#pragma once

// The durable key-value store behind PlayerPrefs: one SQLite database
// "prefs.sqlite3" in the application's data folder. Every set is committed to
// disk before it returns; reads are served from a map loaded at open, so they
// are cheap enough to call every frame.
//
// A key holds one value of one type. Setting a value of another type replaces
// it; a typed Get of a key that holds another type returns the default, as a
// Get of a missing key does.
//
// A damaged database (not a database, or corrupt part way) is moved aside as
// "prefs.sqlite3.bad-<unix time>", never deleted, and a new one is started with
// whatever values could be read, so later sets reach the disk again. One that
// cannot be opened at all (the folder is not usable) or is write-protected is
// read where possible and the store runs in memory: the game keeps going but
// nothing set from then on survives the run (IsPersistent() says which).
//
// Main loop only: the store takes no lock.

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

// A set that the disk did not take. The value is not stored, not even in memory.
class PlayerPrefsException : public std::runtime_error {
public:
    explicit PlayerPrefsException(const std::string& message) : std::runtime_error(message) {}
};

class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens (creating when missing) dataFolder/prefs.sqlite3.
    explicit PreferenceStore(const std::filesystem::path& dataFolder);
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

    // Writes: durable when they return; throw PlayerPrefsException
    // ("Could not store preference value") when the disk refuses.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // False when running in memory (no folder given, or the database was unusable).
    bool IsPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& FilePath() const { return path_; }

private:
    using Value = std::variant<int, float, std::string>;
    struct Statements;

    PreferenceStore();
    void Open();
    void Load();
    void CloseDatabase();
    // Moves a damaged file aside and opens a new one holding what could be read.
    void StartAfresh(const std::string& why);
    void Write(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;

    std::filesystem::path path_;
    ::sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    std::map<std::string, Value, std::less<>> values_;
    bool startedAfresh_ = false;
};

}  // namespace engine
