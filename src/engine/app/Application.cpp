/*
 * Gives the running program its data folder, preferences, device id and system language. The
 * constructor settles the folder first, because its state decides whether preferences go to disk
 * through the shared writer or stay in memory, and then binds the store to the PlayerPrefs facade.
 * The destructor undoes this in reverse: facade, store, writer, then a temporary folder. The
 * device id is read or created on first request and cached, while the language is worked out from
 * the environment at each call.
 */
#include "engine/app/Application.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/storage/DiskWriter.h"

namespace engine {

namespace {

constexpr const char* kDeviceIdFile = "device_id";

// An unset variable and an empty one look the same to callers, and both count as absent.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Guards against a damaged or hand-edited file: anything but exactly 32 hex digits, in either
// case, makes the caller create a new id.
bool IsDeviceId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string NewDeviceId() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
    return id;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::filesystem::path MakeTemporaryDir();

}  // namespace

std::filesystem::path Application::DefaultDataDir() {
    std::string xdg = Env("XDG_DATA_HOME");
    // A relative path is ignored, since it would move the data with the working directory. With
    // XDG_DATA_HOME set to "data" and HOME to "/home/user", the result is
    // "/home/user/.local/share/tubesort".
    if (!xdg.empty() && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "tubesort";
    }
    std::string home = Env("HOME");
    if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / "tubesort";
    return std::filesystem::temp_directory_path() / "tubesort";
}

namespace {

std::filesystem::path MakeTemporaryDir() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path dir = base / ("tubesort-" + NewDeviceId().substr(0, 12));
        // create_directory returns false when the name already exists, so a folder belonging to
        // another run is not taken over; the loop tries a fresh random name instead.
        if (std::filesystem::create_directory(dir, ec)) return dir;
    }
    return base / "tubesort-unusable";
}

}  // namespace

Application::Application(Engine& engine, std::filesystem::path dataDir, bool backgroundWrites)
    : engine_(engine),
      dataDir_(std::move(dataDir)),
      writer_(std::make_unique<DiskWriter>(backgroundWrites)) {
    // An empty path asks for a throwaway folder, which the destructor deletes.
    if (dataDir_.empty()) {
        dataDir_ = MakeTemporaryDir();
        dataDirTemporary_ = true;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    // Decides by the outcome, not by the error of create_directories, so a folder that was already
    // there counts as usable.
    dataDirUsable_ = std::filesystem::is_directory(dataDir_, ec);
    // Creating a file in a folder takes both write and search permission, hence the two flags.
    dataDirWritable_ = dataDirUsable_ && ::access(dataDir_.c_str(), W_OK | X_OK) == 0;
    if (!dataDirUsable_) {
        Log::Error("app", "cannot use the data folder \"" + dataDir_.string() +
                              "\"; nothing will be kept after this run");
        prefs_ = PreferenceStore::CreateInMemory();
    } else if (!dataDirWritable_) {
        Log::Warning("app", "the data folder \"" + dataDir_.string() +
                                "\" is not writable; nothing will be kept after this run");
        prefs_ = PreferenceStore::CreateInMemory();
    } else {
        // The store receives a plain pointer to the writer, so the writer has to outlive it.
        prefs_ = std::make_unique<PreferenceStore>(dataDir_, writer_.get());
    }
    PlayerPrefs::Bind(prefs_.get());
}

Application::~Application() {
    // With engines nested (tests), the facade goes back to the one still current.
    if (PlayerPrefs::Bound() == prefs_.get()) {
        Engine* current = Engine::Current();
        PlayerPrefs::Bind(current && current != &engine_ && current->HasApplication()
                              ? &current->GetApplication().GetPreferences()
                              : nullptr);
    }
    // The store flushes as it closes; then whatever else was handed over.
    prefs_.reset();
    writer_.reset();
    // Done last, when neither the store nor the writer is left to write into the folder.
    if (dataDirTemporary_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

bool Application::Flush() {
    // The store goes first so that writes it hands over are covered by the writer's flush. The
    // result speaks for the preferences alone.
    const bool stored = prefs_->Flush();
    writer_->Flush();
    return stored;
}

const std::string& Application::GetDeviceUniqueIdentifier() {
    if (!deviceId_.empty()) return deviceId_;
    const std::filesystem::path file = dataDir_ / kDeviceIdFile;
    {
        // The block closes the file before the code below may replace it.
        std::ifstream in(file);
        std::string stored;
        if (in && std::getline(in, stored) && IsDeviceId(stored)) {
            deviceId_ = stored;
            return deviceId_;
        }
    }
    deviceId_ = NewDeviceId();
    // Written to a side file first so a crash never leaves half an id behind.
    const std::filesystem::path temp = dataDir_ / "device_id.tmp";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << deviceId_ << "\n";
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::Error("app", "cannot store the device id in \"" + file.string() +
                              "\"; it will change next run");
    }
    return deviceId_;
}

std::string Application::LocaleFromEnvironment() {
    // The usual POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string v = Env(name);
        if (!v.empty()) return v;
    }
    return {};
}

SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
    // "zh_TW.UTF-8", "zh-Hant", "en_US@euro": language, then region or script.
    std::string l = Lower(locale.substr(0, locale.find_first_of(".@")));
    std::string lang = l.substr(0, l.find_first_of("_-"));
    std::string rest = l.size() > lang.size() ? l.substr(lang.size() + 1) : std::string();
    // "zh_TW.UTF-8" arrives here as lang "zh" and rest "tw", giving Traditional. The script is
    // searched for anywhere, so "zh-Hant-HK" matches too, while regions must match whole; any
    // other suffix, such as "cn" or "sg", means Simplified.
    if (lang == "zh") {
        if (rest.empty()) return SystemLanguage::Chinese;
        if (rest.find("hant") != rest.npos || rest == "tw" || rest == "hk" || rest == "mo") {
            return SystemLanguage::ChineseTraditional;
        }
        return SystemLanguage::ChineseSimplified;
    }
    static const std::pair<const char*, SystemLanguage> kLanguages[] = {
        {"en", SystemLanguage::English},    {"fr", SystemLanguage::French},
        {"vi", SystemLanguage::Vietnamese}, {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},     {"de", SystemLanguage::German},
        {"ru", SystemLanguage::Russian},    {"pt", SystemLanguage::Portuguese},
        {"es", SystemLanguage::Spanish},    {"it", SystemLanguage::Italian},
        {"nl", SystemLanguage::Dutch},      {"th", SystemLanguage::Thai},
    };
    for (const auto& [code, language] : kLanguages) {
        if (lang == code) return language;
    }
    // Also the answer for an empty locale and for "C" or "POSIX", so callers need a default of
    // their own.
    return SystemLanguage::Unknown;
}

SystemLanguage Application::GetSystemLanguage() const {
    return LanguageFromLocale(LocaleFromEnvironment());
}

void Application::OpenURL(std::string_view url) {
    // Only the hook acts on the address; without one, the call just leaves a log line.
    if (openUrlHook_) openUrlHook_(url);
    Log::Info("open url", url);
}

void Application::Quit() {
    engine_.Quit();
}

bool Application::IsPaused() const {
    return engine_.IsPaused();
}

}  // namespace engine
