/*
 * Loads the save as a JSON object, falling back from the main file to its backup and then to a new
 * empty object; source tells the caller which one it got. A main file that does not parse is moved
 * to a dated name before the backup is tried, so its content is kept.
 */
#include "core/SaveDocument.h"

#include <ctime>
#include <exception>

#include "core/CacheFile.h"
#include "engine/core/Log.h"

namespace game {

namespace {

constexpr const char* kTag = "save";

// The text as a JSON object, or empty when it is anything else.
yondo::JPtr<yondo::JObject> ParseObject(const std::string& text, std::string& error) {
    try {
        auto doc = yondo::JObject::Parse(text);
        // A null result and an exception both end as an empty pointer with error filled in, so
        // callers need one test only.
        if (!doc) error = "the text is not a JSON object";
        return doc;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

std::string AsideName(std::string_view file) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = std::string(file) + ".bad-" + stamp;
    std::string name = base;
    // The stamp counts whole seconds, so a name already taken gets "-2", then "-3", until one is
    // free.
    for (int n = 2; CacheFile::IsFileExist(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

SaveDocument SaveDocument::Load(std::string_view file) {
    SaveDocument result;
    const std::string backupName = CacheFile::BackupName(file);
    std::string error;

    auto main = CacheFile::Read(file);
    if (main) {
        if ((result.document = ParseObject(*main, error))) {
            result.source = Source::Main;
            return result;
        }
        result.movedTo = AsideName(file);
        CacheFile::Move(file, result.movedTo);
        engine::Log::Warning(
            kTag, std::string(file) + " does not parse (" + error + "); kept as " + result.movedTo);
    }

    if (auto backup = CacheFile::Read(backupName)) {
        std::string backupError;
        if ((result.document = ParseObject(*backup, backupError))) {
            result.source = Source::Backup;
            engine::Log::Warning(kTag, "continuing from the backup " + backupName);
            return result;
        }
        engine::Log::Error(kTag, backupName + " does not parse either (" + backupError + ")");
    }

    result.document = yondo::JObject::New();
    result.source = Source::Empty;
    // main still holds the text that was read, even after the move; a first start with neither
    // file logs nothing.
    if (main) engine::Log::Error(kTag, "no good save left; starting a new game");
    return result;
}

}  // namespace game
