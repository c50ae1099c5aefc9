// A check run in a forked copy of the test process, for what must not touch
// the test process itself: dropping root, or a limit on the size of files.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace faults {

// Runs `check` in a child process and returns what it reported: empty when
// the check passed, else what went wrong (an exception or an abnormal end
// included). A child that hangs is ended after a minute.
std::string in_child_process(const std::function<std::string()>& check);

// Runs `work` in a child process and kills it (SIGKILL) after `seconds`,
// unless it ended before; true when it was killed.
bool killed_in_child_process(const std::function<void()>& work, double seconds);

// In a child: go on as an ordinary user when running as root, so that the
// permission bits of files and folders count as they do for a user.
void become_unprivileged();

// In a child: no file may grow beyond `bytes`, as on a disk that is full.
void limit_file_size(std::size_t bytes);

}  // namespace faults
