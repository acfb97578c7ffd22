#pragma once

// Application: what the game asks of the device it runs on. The persistent
// data folder (and the preference store opened in it), the device's unique
// id and language, opening a URL, quitting.
//
// Data folder: the one given, created when missing. The game passes
// --data-dir or DefaultDataDir() ($XDG_DATA_HOME/tubesort, else
// ~/.local/share/tubesort); with none given (tests, tools) a fresh temporary
// folder is used and removed again when the application goes. When the folder
// cannot be created, or cannot be written, the game still runs: one line says
// so, the preferences live in memory and the save is not written.
//
// Durable writes (preference commits, the save document) go through one
// DiskWriter, which the application owns; going it waits for every write
// handed over.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class DiskWriter;
class Engine;
class PreferenceStore;

// The device languages the game can tell apart.
enum class SystemLanguage {
    Unknown = 0,
    English,
    Chinese,             // "zh" with no region or script
    ChineseSimplified,   // zh_CN, zh_SG, zh_Hans
    ChineseTraditional,  // zh_TW, zh_HK, zh_MO, zh_Hant
    French,
    Vietnamese,
    Japanese,
    Korean,
    German,
    Russian,
    Portuguese,
    Spanish,
    Italian,
    Dutch,
    Thai,
};

class Application {
public:
    // `backgroundWrites` false puts every durable write on disk before the call
    // that made it returns (benchmarks compare against it).
    Application(Engine& engine, std::filesystem::path dataDir = {}, bool backgroundWrites = true);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static std::filesystem::path DefaultDataDir();

    // Folder
    const std::filesystem::path& GetPersistentDataPath() const { return dataDir_; }
    bool IsDataDirUsable() const { return dataDirUsable_; }
    // Usable and writable: false means nothing is kept after this run.
    bool IsDataDirWritable() const { return dataDirWritable_; }
    // The store behind PlayerPrefs, bound to it while this application lives.
    PreferenceStore& GetPreferences() { return *prefs_; }
    // The thread that puts durable writes on disk.
    DiskWriter& GetDiskWriter() { return *writer_; }
    // Waits until every write handed over so far is on disk; true when the
    // preferences all reached it.
    bool Flush();

    // Device
    // 32 hex digits, made once and kept in the data folder ("device_id").
    const std::string& GetDeviceUniqueIdentifier();
    // From LC_ALL, then LC_MESSAGES, then LANG (the first one set).
    SystemLanguage GetSystemLanguage() const;
    static SystemLanguage LanguageFromLocale(std::string_view locale);
    static std::string LocaleFromEnvironment();
    const char* GetPlatform() const { return "desktop"; }

    // Actions
    // Desktop: logs "open url: <url>". A hook (the device simulator) sees it first.
    void OpenURL(std::string_view url);
    void SetOpenUrlHook(std::function<void(std::string_view)> hook) {
        openUrlHook_ = std::move(hook);
    }
    // Ends the run loop after the current frame.
    void Quit();
    bool IsPaused() const;

private:
    Engine& engine_;
    std::filesystem::path dataDir_;
    bool dataDirUsable_ = false;
    bool dataDirWritable_ = false;
    bool dataDirTemporary_ = false;
    std::unique_ptr<DiskWriter> writer_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::string deviceId_;
    std::function<void(std::string_view)> openUrlHook_;
};

}  // namespace engine
