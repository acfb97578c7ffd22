/*
 * Reads and writes files below one root folder, which is either set explicitly or taken from the
 * running application. Both Save overloads and SaveAt end in WriteAtomicAt, which fills a
 * temporary file, keeps the old version as a backup and renames the new one into place. System
 * errors on that path are thrown as filesystem_error, so a Save that returns has succeeded.
 * engine::DiskFaults is consulted around writes and flushes so that disk trouble can be simulated.
 */
#include "client/CacheFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/storage/DiskFaults.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// Empty means that no root was set and RootDir asks the application instead.
std::string& RootStorage() {
    static std::string root;
    return root;
}

// Reads errno as it stands, so callers that must close a descriptor first save errno and restore
// it, since close may overwrite it.
[[noreturn]] void ThrowErrno(const char* what, const fs::path& path) {
    throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// Opens, fills and flushes `path` with `size` bytes; the file is on disk when this returns.
void WriteDurably(const fs::path& path, const void* bytes, std::size_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno("cache: cannot create", path);
    const char* at = static_cast<const char*>(bytes);
    std::size_t left = size;
    while (left > 0) {
        // A simulated full disk takes the same path as a real failed write, with ENOSPC.
        ssize_t n = engine::DiskFaults::IsFull() ? (errno = ENOSPC, -1) : ::write(fd, at, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            errno = err;
            ThrowErrno("cache: cannot write", path);
        }
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    engine::DiskFaults::BeforeSync();
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        errno = err;
        ThrowErrno("cache: cannot flush", path);
    }
    // Some file systems report a failed write only at close, so this result counts as well.
    if (::close(fd) != 0) ThrowErrno("cache: cannot close", path);
}

// A rename is only durable once the folder holding it is flushed.
void SyncDir(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) ThrowErrno("cache: cannot open folder", dir);
    engine::DiskFaults::BeforeSync();
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; the rename itself is still atomic there.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) {
        errno = err;
        ThrowErrno("cache: cannot flush folder", dir);
    }
}

void RenameOver(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) ThrowErrno("cache: cannot rename", from);
}

// Makes "<full>.bak" the version of `full` that is about to be replaced. A hard link
// costs nothing; where links are not supported the old file is copied.
void KeepBackup(const fs::path& full) {
    // The backup is built under "<full>.bak.tmp" because link refuses an existing name, which is
    // also why a leftover is unlinked first. The rename then replaces the previous backup in one
    // step, and `full` stays in place throughout.
    fs::path bak = full;
    bak += ".bak";
    fs::path bakTmp = bak;
    bakTmp += ".tmp";
    ::unlink(bakTmp.c_str());
    if (::link(full.c_str(), bakTmp.c_str()) != 0) {
        std::ifstream in(full, std::ios::binary);
        std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WriteDurably(bakTmp, old.data(), old.size());
    }
    RenameOver(bakTmp, bak);
}

}  // namespace

// Without a set root, the returned reference is to a static string that the next call rewrites, so
// copy it if it must last.
const std::string& CacheFile::RootDir() {
    const std::string& chosen = RootStorage();
    if (!chosen.empty()) return chosen;
    // The running application's data folder (--data-dir), which may change between
    // engines in one process (tests), so it is asked each time.
    static std::string current;
    engine::Engine* engine = engine::Engine::Current();
    current = engine ? engine->GetApplication().GetPersistentDataPath().string()
                     : engine::Application::DefaultDataDir().string();
    // FullPath joins by plain string concatenation, so the root must end in a slash.
    if (current.empty() || current.back() != '/') current += '/';
    return current;
}

// An empty path drops the set root and goes back to the application's folder.
void CacheFile::SetRootDir(const fs::path& dir) {
    std::string root = dir.string();
    if (root.empty()) {
        RootStorage().clear();
        return;
    }
    if (root.back() != '/') root += '/';
    RootStorage() = root;
}

fs::path CacheFile::FullPath(std::string_view file) {
    return fs::path(RootDir() + std::string(file));
}

// A file that cannot be opened gives nullopt, while an error during reading throws.
std::optional<std::string> CacheFile::Read(std::string_view file) {
    fs::path full = FullPath(file);
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) ThrowErrno("cache: cannot read", full);
    // Text written by other tools may start with a UTF-8 byte-order mark.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

// The return value tells a missing file from an empty one, as content is empty in both cases.
bool CacheFile::Read(std::string_view file, std::string& content) {
    auto text = Read(file);
    if (!text) {
        content.clear();
        return false;
    }
    content = std::move(*text);
    return true;
}

bool CacheFile::Save(std::string_view file, std::string_view content) {
    WriteAtomic(file, content.data(), content.size());
    return true;
}

bool CacheFile::Save(std::string_view file, std::span<const std::uint8_t> data) {
    WriteAtomic(file, data.data(), data.size());
    return true;
}

void CacheFile::WriteAtomic(std::string_view file, const void* bytes, std::size_t size) {
    WriteAtomicAt(FullPath(file), bytes, size);
}

void CacheFile::SaveAt(const fs::path& full, std::string_view content) {
    WriteAtomicAt(full, content.data(), content.size());
}

void CacheFile::WriteAtomicAt(const fs::path& full, const void* bytes, std::size_t size) {
    fs::path dir = full.parent_path();
    fs::create_directories(dir);
    fs::path tmp = full;
    tmp += ".tmp";
    // The order matters: the new bytes are on disk before any name changes, so a failure up to the
    // final rename leaves `full` as it was. Saving "a" and then "b" leaves "b" in the file and "a"
    // in its ".bak"; a first save makes no backup.
    WriteDurably(tmp, bytes, size);
    if (fs::is_regular_file(full)) KeepBackup(full);
    RenameOver(tmp, full);
    SyncDir(dir);
}

bool CacheFile::IsFileExist(std::string_view file) {
    return fs::is_regular_file(FullPath(file));
}

// Also true when the file was not there, since fs::remove does not treat that as an error. A
// ".bak" beside it stays.
bool CacheFile::DeleteFile(std::string_view file) {
    fs::remove(FullPath(file));
    return true;
}

bool CacheFile::IsDirExist(std::string_view dir) {
    return fs::is_directory(FullPath(dir));
}

bool CacheFile::DeleteDir(std::string_view dir) {
    fs::remove_all(FullPath(dir));
    return true;
}

// Takes the backups along with everything else, then leaves an empty root folder.
void CacheFile::Clear() {
    fs::path root = RootDir();
    fs::remove_all(root);
    fs::create_directories(root);
}

// Returns false when the source is not a regular file. An existing target is replaced without a
// backup, unlike in WriteAtomicAt.
bool CacheFile::Move(std::string_view file, std::string_view newName) {
    fs::path from = FullPath(file);
    if (!fs::is_regular_file(from)) return false;
    fs::path to = FullPath(newName);
    fs::create_directories(to.parent_path());
    RenameOver(from, to);
    SyncDir(to.parent_path());
    return true;
}

}  // namespace game
