#include "engine/app/DataFolderLock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using engine::DataFolderLock;

namespace {

fs::path NewFolder() {
    std::string pattern = (fs::temp_directory_path() / "tubesort-lock-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// The folder is held while the lock lives, by one holder at a time, and free
// again once it goes; what cannot be opened as a folder is not held at all.
TEST(DataFolderLockTest, OneHolderAtATime) {
    const fs::path folder = NewFolder();
    ASSERT_FALSE(folder.empty());
    {
        std::optional<DataFolderLock> first(std::in_place, folder);
        EXPECT_EQ(first->GetState(), DataFolderLock::State::Held);
        EXPECT_EQ(DataFolderLock(folder).GetState(), DataFolderLock::State::InUse);
        first.reset();
        EXPECT_EQ(DataFolderLock(folder).GetState(), DataFolderLock::State::Held);
    }
    std::ofstream(folder / "file") << "x";
    EXPECT_EQ(DataFolderLock(folder / "file").GetState(), DataFolderLock::State::Unavailable);
    EXPECT_EQ(DataFolderLock(folder / "missing").GetState(), DataFolderLock::State::Unavailable);
    fs::remove_all(folder);
}

}  // namespace
