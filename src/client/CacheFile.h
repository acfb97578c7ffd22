#pragma once
// The file store under the application's private data folder. It keeps the save
// document ("SaveData") as plain text; names are relative to RootDir() and may
// contain sub-folders separated by "/".
//
// Every write replaces its file atomically: the bytes go to "<name>.tmp" in the
// same folder, are flushed to disk, and the temporary file is renamed over the
// old one, so a crash or power cut leaves either the old or the new file, never a
// truncated one. The version being replaced is kept as "<name>.bak" (see
// BackupName), which start-up falls back to when the main file will not parse.
//
// Input/output failures throw std::filesystem::filesystem_error to the caller;
// the client host catches those of its save write.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

class CacheFile {
public:
    // Root

    // The data folder followed by "/": the one SetRootDir chose, else the running
    // application's data folder (--data-dir).
    static const std::string& RootDir();
    // Points the store at a folder of its own (tests); an empty path undoes it.
    static void SetRootDir(const std::filesystem::path& dir);

    // Files

    // The whole text of `file`, or nullopt when it does not exist.
    static std::optional<std::string> Read(std::string_view file);
    static bool Read(std::string_view file, std::string& content);
    // Creates missing folders, then atomically replaces the file. Returns true.
    static bool Save(std::string_view file, std::string_view content);
    static bool Save(std::string_view file, std::span<const std::uint8_t> data);
    static bool IsFileExist(std::string_view file);
    // Deletes the file (and nothing else). Returns true.
    static bool DeleteFile(std::string_view file);

    // Folders

    static bool IsDirExist(std::string_view dir);
    // Deletes the folder with everything in it. Returns true.
    static bool DeleteDir(std::string_view dir);
    // Empties RootDir.
    static void Clear();

    // Recovery

    // Name under which the previous version of `file` is kept.
    static std::string BackupName(std::string_view file) { return std::string(file) + ".bak"; }
    // Renames `file` to `newName` (both relative). Returns false when `file` is absent.
    static bool Move(std::string_view file, std::string_view newName);
    static std::filesystem::path FullPath(std::string_view file);
    // Save's atomic replacement at a full path (from FullPath). Touches nothing
    // shared, so the disk writer's thread may call it.
    static void SaveAt(const std::filesystem::path& full, std::string_view content);

private:
    static void WriteAtomic(std::string_view file, const void* bytes, std::size_t size);
    static void WriteAtomicAt(const std::filesystem::path& full, const void* bytes,
                              std::size_t size);
};

}  // namespace game
