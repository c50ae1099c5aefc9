// Child processes of a test: programs that a test starts and, whatever
// happens, stops again; commands run to their end; and checks run in a forked
// copy of the test process, for what must not touch the test process itself.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace tests {

struct ProcessOptions {
  std::string output_path;  // standard output goes there when given
  bool quiet = false;       // standard error goes to /dev/null
  int keep_fd = -1;         // stays open in the child (for Xvfb's -displayfd)
};

class ChildProcess {
 public:
  // Starts `argv[0]` (a path, or a name searched on PATH) with the test's
  // environment.
  explicit ChildProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});
  ~ChildProcess();  // terminates the program if it still runs, and reaps it
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Waits up to `seconds` for the program to end by itself.
  bool wait_for_exit(double seconds);
  bool running();
  // The status it ended with once it has ended (as a shell's $?: 128 + the
  // signal's number when a signal ended it), -1 before.
  int exit_status() const { return exit_status_; }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int exit_status_ = -1;
};

// Runs a command to its end and gives what it printed on standard output.
std::string run_and_read(const std::vector<std::string>& argv);

// Stops a process that is not our child (a program started by a program).
void stop_process(pid_t pid);

// Runs `check` in a forked copy of this process and returns what it
// reported: empty when the check passed, else what went wrong (an exception
// or an abnormal end included). A copy that hangs is ended after a minute.
std::string in_child_process(const std::function<std::string()>& check);

// The same for checks that run at the same time, each in a copy of its own,
// all forked from the calling thread (a fork while another thread of the
// test allocates can leave the copy's allocator locked for ever): their
// reports in the order of `checks`.
std::vector<std::string> in_child_processes(
    const std::vector<std::function<std::string()>>& checks);

// Runs `work` in a forked copy of this process and kills it (SIGKILL) after
// `seconds`, unless it ended before; true when it was killed.
bool killed_in_child_process(const std::function<void()>& work, double seconds);

}  // namespace tests
