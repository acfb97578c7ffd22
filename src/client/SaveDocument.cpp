#include "client/SaveDocument.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "client/CacheFile.h"
#include "engine/core/Log.h"
#include "engine/storage/AsideName.h"

namespace game {

namespace {

constexpr const char* kTag = "save";

// The text as a JSON object, or empty when it is anything else.
yondo::JPtr<yondo::JObject> ParseObject(const std::string& text, std::string& error) {
    try {
        auto doc = yondo::JObject::Parse(text);
        if (!doc) error = "the text is not a JSON object";
        return doc;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

// The free set-aside name for `file`, relative like `file`.
std::string AsideName(std::string_view file) {
    const std::string full = CacheFile::FullPath(file).string();
    return std::string(file) + engine::AsideName(full).string().substr(full.size());
}

// The file's text; a file that exists but cannot be read (a folder in its
// place, an I/O error) counts as unreadable, like text that does not parse.
std::optional<std::string> ReadSave(std::string_view file, bool& unreadable, std::string& error) {
    unreadable = false;
    try {
        return CacheFile::Read(file);
    } catch (const std::exception& e) {
        unreadable = true;
        error = std::string("cannot be read: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace

SaveDocument SaveDocument::Load(std::string_view file) {
    SaveDocument result;
    const std::string backupName = CacheFile::BackupName(file);
    std::string error;

    bool unreadable = false;
    auto main = ReadSave(file, unreadable, error);
    if (main || unreadable) {
        if (main && (result.document = ParseObject(*main, error))) {
            result.source = Source::Main;
            return result;
        }
        std::string aside = AsideName(file);
        try {
            // Move takes regular files only; whatever else stands in the way
            // (a folder) is renamed as it is, so the next save can be written.
            if (!CacheFile::Move(file, aside)) {
                std::filesystem::rename(CacheFile::FullPath(file), CacheFile::FullPath(aside));
            }
            result.movedTo = aside;
            engine::Log::Warning(
                kTag, std::string(file) + " does not parse (" + error + "); kept as " + aside);
        } catch (const std::exception& e) {
            // Saving into this folder will fail the same way; go on with what can be read.
            engine::Log::Error(kTag, std::string(file) + " does not parse (" + error +
                                         ") and cannot be moved aside: " + e.what());
        }
    }

    bool backupUnreadable = false;
    std::string backupError;
    if (auto backup = ReadSave(backupName, backupUnreadable, backupError)) {
        if ((result.document = ParseObject(*backup, backupError))) {
            result.source = Source::Backup;
            engine::Log::Warning(kTag, "continuing from the backup " + backupName);
            return result;
        }
        engine::Log::Error(kTag, backupName + " does not parse either (" + backupError + ")");
    }

    if (backupUnreadable) engine::Log::Error(kTag, backupName + " " + backupError);

    result.document = yondo::JObject::New();
    result.source = Source::Empty;
    if (main || unreadable) engine::Log::Error(kTag, "no good save left; starting a new game");
    return result;
}

}  // namespace game
