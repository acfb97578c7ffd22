#pragma once
// Reading the save document at start-up, with recovery. The player keeps everything up
// to the last good save:
//   - the main file parses as a JSON object: use it;
//   - it does not: move it aside as "<name>.bad-<yyyyMMdd-HHmmss>" (kept for
//     inspection, never deleted), then use the backup if that parses;
//   - no file at all: use the backup if one parses (a save was cut off between
//     keeping the backup and putting the new file in place), else a first start;
//   - otherwise start from "{}".
// Every case but the plain ones logs one line saying what happened.

#include <string>
#include <string_view>

#include "framework/json/JCollection.h"

namespace game {

struct SaveDocument {
    enum class Source { Main, Backup, Empty };

    yondo::JPtr<yondo::JObject> document;
    Source source = Source::Empty;
    // The name the unreadable main file was moved to, or empty.
    std::string movedTo;

    // Reads `file` of the save store (CacheFile).
    static SaveDocument Load(std::string_view file);
};

}  // namespace game
