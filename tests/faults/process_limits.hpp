// Limits that a check run in a child process (tests::in_child_process) puts
// on itself: dropping root, or a limit on the size of files.
#pragma once

#include <cstddef>

namespace faults {

// In a child: go on as an ordinary user when running as root, so that the
// permission bits of files and folders count as they do for a user.
void become_unprivileged();
// In a child: go on as the user and group `id` (root gives up root for it).
void become_user(unsigned id);

// In a child: no file may grow beyond `bytes`, as on a disk that is full.
void limit_file_size(std::size_t bytes);

}  // namespace faults
