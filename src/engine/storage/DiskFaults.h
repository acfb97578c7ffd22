#pragma once

// Faults the disk can be made to show, for tests and benchmarks: a slow flush
// (phone storage takes tens of milliseconds) and a full disk. The save store
// and the preference database both honour them; with neither set they cost one
// relaxed atomic read per write and per flush. Safe to set from any thread.

#include <chrono>

namespace engine {

class DiskFaults {
public:
    // Every fsync (of a file or a folder) first sleeps this long.
    static void SetSyncDelay(std::chrono::microseconds delay);
    // Writes fail as on a full disk (ENOSPC, SQLITE_FULL) until turned off.
    static void SetFull(bool full);
    static bool IsFull();

    // Called by the writers just before they flush.
    static void BeforeSync();
};

}  // namespace engine
