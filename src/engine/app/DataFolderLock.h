#pragma once

// One copy of the game per data folder: an advisory lock (flock) on the folder
// itself, held for as long as this object lives. Two copies writing one save
// and one preference database would overwrite each other's progress, so the
// second copy is told the folder is in use and does not start.

#include <filesystem>

namespace engine {

class DataFolderLock {
public:
    enum class State {
        Held,        // ours until destroyed
        InUse,       // another process holds it
        Unavailable  // the folder cannot be opened (missing, not a folder, ...)
    };

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State GetState() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace engine
