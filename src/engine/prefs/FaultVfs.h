#pragma once

// The SQLite file layer the preference database opens through: the system's
// own, passed straight through, except that it honours DiskFaults (a full disk
// refuses writes with SQLITE_FULL, a flush waits the set delay first).

namespace engine {

// Registers the layer on first use; the name to give sqlite3_open_v2.
const char* FaultVfsName();

}  // namespace engine
