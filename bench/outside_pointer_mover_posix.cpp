/*
 * Starts the mover as a child process and holds its id for the object's lifetime; a failed start
 * leaves the id 0, and the destructor then does nothing.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "bench/outside_pointer_mover.hpp"
#include "platform/desktop.hpp"

extern char** environ;

namespace bench {

OutsidePointerMover::OutsidePointerMover(int y) {
  std::string mover = desktop::ProgramPath(desktop::ProgramDirectory(), "bench_pointer_mover");
  std::string height = std::to_string(y);
  char* argv[] = {mover.data(), height.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, mover.c_str(), nullptr, nullptr, argv, environ) == 0) process_ = pid;
}

OutsidePointerMover::~OutsidePointerMover() {
  if (!moving()) return;
  const auto pid = static_cast<pid_t>(process_);
  kill(pid, SIGTERM);
  // Collects the ended child, so no zombie stays behind.
  waitpid(pid, nullptr, 0);
}

}  // namespace bench
