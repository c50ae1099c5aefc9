// The fault tests' own fsync, fdatasync and renameat: they take the place of
// the C library's in this program and log, while armed, each call in order
// ("fsync <path>", "rename <from> <to>"), then make the real system call.
#pragma once

#include <string>
#include <vector>

namespace faults {

void start_sync_log();
std::vector<std::string> stop_sync_log();

}  // namespace faults
