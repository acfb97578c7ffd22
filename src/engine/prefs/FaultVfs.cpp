/*
 * Wraps SQLite's default file layer in a second one that can refuse writes and delay syncs.
 * FaultVfsName registers it on first use; from then on Open places a File in front of each real
 * file and points SQLite at kMethods. Every later call on that file goes through those functions,
 * which find the real file with Inner and forward to it. Only Write and Sync consult DiskFaults.
 */
#include "engine/prefs/FaultVfs.h"

#include <sqlite3.h>

#include "engine/storage/DiskFaults.h"

namespace engine {

namespace {

constexpr const char* kName = "tubesort-faults";

// The lookup runs once and is cached. MakeVfs calls it before the new layer is registered, so it
// cannot find the wrapper itself.
sqlite3_vfs* Real() {
    static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    return real;
}

// Our file: the method table, then the real file right behind it.
struct File {
    // Must stay the first member: SQLite and the casts in Inner treat a File pointer and a
    // sqlite3_file pointer as the same address.
    sqlite3_file base;
    sqlite3_file* Inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* Inner(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->Inner();
}
// Needs a file that opened: the real pMethods is dereferenced without a check. Open leaves our own
// table null when the real one is, so SQLite makes no calls here for such a file.
const sqlite3_io_methods& M(sqlite3_file* f) {
    return *Inner(f)->pMethods;
}

int Close(sqlite3_file* f) {
    return M(f).xClose(Inner(f));
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return M(f).xRead(Inner(f), buf, n, at);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    // Checked before forwarding, so a refused write leaves no partial data. Reads and truncates
    // still go through on a full disk.
    if (DiskFaults::IsFull()) return SQLITE_FULL;
    return M(f).xWrite(Inner(f), buf, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return M(f).xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    DiskFaults::BeforeSync();
    return M(f).xSync(Inner(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return M(f).xFileSize(Inner(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return M(f).xLock(Inner(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return M(f).xUnlock(Inner(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return M(f).xCheckReservedLock(Inner(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return M(f).xFileControl(Inner(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return M(f).xSectorSize(Inner(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return M(f).xDeviceCharacteristics(Inner(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // kMethods claims version 3 whatever the real file offers. A version 1 table ends before the
    // shared memory entries, so each wrapper checks the version before touching them.
    if (M(f).iVersion < 2) return SQLITE_IOERR;
    return M(f).xShmMap(Inner(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    if (M(f).iVersion < 2) return SQLITE_IOERR;
    return M(f).xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    if (M(f).iVersion >= 2) M(f).xShmBarrier(Inner(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    // Nothing can have been mapped through a version 1 file, so there is nothing to undo and this
    // succeeds.
    if (M(f).iVersion < 2) return SQLITE_OK;
    return M(f).xShmUnmap(Inner(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    // No memory map: SQLite reads through Read instead.
    if (M(f).iVersion < 3) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return M(f).xFetch(Inner(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    if (M(f).iVersion < 3) return SQLITE_OK;
    return M(f).xUnfetch(Inner(f), at, p);
}

// Filled by position, so the order must match sqlite3_io_methods; the leading 3 is the version
// that tells SQLite the shared memory and fetch entries exist.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    sqlite3_file* inner = Inner(f);
    // The real layer is handed its own sqlite3_vfs, not ours, since it may read its private data
    // from it.
    int rc = Real()->xOpen(Real(), name, inner, flags, outFlags);
    // SQLite closes a file only when its methods are set.
    f->pMethods = inner->pMethods ? &kMethods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return Real()->xDelete(Real(), name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return Real()->xAccess(Real(), name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return Real()->xFullPathname(Real(), name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return Real()->xDlOpen(Real(), name);
}
void DlError(sqlite3_vfs*, int n, char* out) {
    Real()->xDlError(Real(), n, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return Real()->xDlSym(Real(), handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    Real()->xDlClose(Real(), handle);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return Real()->xRandomness(Real(), n, out);
}
int Sleep(sqlite3_vfs*, int us) {
    return Real()->xSleep(Real(), us);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return Real()->xCurrentTime(Real(), out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
    return Real()->xGetLastError ? Real()->xGetLastError(Real(), n, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    // The version is tested first because a version 1 structure has no xCurrentTimeInt64 field to
    // read.
    if (Real()->iVersion >= 2 && Real()->xCurrentTimeInt64)
        return Real()->xCurrentTimeInt64(Real(), out);
    // Fallback from days to milliseconds: 2.5 days becomes 216000000.
    double days = 0;
    int rc = Real()->xCurrentTime(Real(), &days);
    *out = static_cast<sqlite3_int64>(days * 86400000.0);
    return rc;
}

sqlite3_vfs MakeVfs() {
    sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    // SQLite allocates this many bytes per open file, so it must cover both parts. With an 8-byte
    // File and a real size of 120 it is 128, and the real file starts at offset 8.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + Real()->szOsFile;
    vfs.mxPathname = Real()->mxPathname;
    vfs.zName = kName;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    return vfs;
}

}  // namespace

const char* FaultVfsName() {
    // Static because SQLite keeps the pointer rather than a copy.
    static sqlite3_vfs vfs = MakeVfs();
    // The 0 keeps the system layer as the default. The result is remembered, so a failed
    // registration is not retried; the null name then makes sqlite3_open_v2 use the default layer,
    // without the faults.
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    return registered ? kName : nullptr;
}

}  // namespace engine
