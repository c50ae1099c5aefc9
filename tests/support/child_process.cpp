/*
 * Starts programs for tests and runs checks in forked copies of the test process, so that a crash
 * or a hang stays out of the tests themselves. ChildProcess owns a running program and stops it
 * when destroyed, while run_and_read waits for a program and returns its output. Checks report
 * through a pipe: start_check forks and finish_check collects, with an empty text meaning success.
 * In both pipe users the parent closes its write end before reading, or the end of the data would
 * never come.
 */
#include "tests/support/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <thread>

namespace tests {
namespace {

// Passed to alarm() in the forked checks, so one that hangs is ended by a signal instead of
// blocking the parent for good.
constexpr unsigned kLongestChildSeconds = 60;

// The pointers lead into the caller's strings, which must outlive the result. The null at the end
// is what execvp needs to find the end of the list.
std::vector<char*> c_argv(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// write may take just part of the text, so the loop goes on from where it stopped; it gives up at
// the first error.
void write_all(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

// Reads until the end of the data, which comes when the last open copy of the pipe's write end is
// closed.
std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  std::vector<char*> args = c_argv(argv);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot fork for " + argv[0]);
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that dies takes its programs along
    if (!options.output_path.empty()) {
      const int out = open(options.output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) dup2(out, STDOUT_FILENO);
    }
    const int null_device = open("/dev/null", O_RDWR);
    if (null_device >= 0) dup2(null_device, STDIN_FILENO);
    if (null_device >= 0 && options.quiet) dup2(null_device, STDERR_FILENO);
    // Inherited descriptors are closed so that the program does not hold the test's pipes and
    // files open. This also drops the originals of the descriptors duplicated above.
    for (int fd = 3; fd < 1024; ++fd) {
      if (fd != options.keep_fd) close(fd);
    }
    execvp(args[0], args.data());
    // Reached just when execvp fails. _exit skips the exit handlers and buffers copied from the
    // test process.
    std::perror(args[0]);
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  // Once reaped, the process number may belong to another process and must not be signalled.
  if (reaped_) return;
  kill(pid_, SIGTERM);
  if (!wait_for_exit(5)) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// Polls every 10 ms and looks at least once, even for 0 seconds. A program ended by a signal gets
// 128 plus the signal's number, so SIGKILL, 9, gives 137.
bool ChildProcess::wait_for_exit(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!reaped_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  return true;
}

// Asking can also reap the program and store its exit status.
bool ChildProcess::running() { return !wait_for_exit(0); }

std::string run_and_read(const std::vector<std::string>& argv) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("cannot make a pipe");
  std::vector<char*> args = c_argv(argv);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  std::string output = read_all(pipe_fds[0]);
  close(pipe_fds[0]);
  // Waiting comes after reading: a child with more output than the pipe holds would block, and
  // neither side would go on.
  waitpid(pid, nullptr, 0);
  return output;
}

void stop_process(pid_t pid) {
  // To kill, 0 means the caller's own process group and negative numbers mean groups or every
  // process, so these must not get through.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  // Signal 0 sends nothing and just tests whether the process exists. 500 rounds of 10 ms give it
  // about 5 s to end by itself.
  for (int i = 0; i < 500 && kill(pid, 0) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
}

namespace {

// A forked copy running a check, and the pipe its report comes through.
struct CheckingChild {
  pid_t pid = -1;
  int report = -1;
  std::string failure;  // when no copy could start
};

CheckingChild start_check(const std::function<std::string()>& check) {
  int report[2];
  if (pipe(report) != 0) return {.pid = -1, .report = -1, .failure = "no pipe to the child"};
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return {.pid = -1, .report = -1, .failure = "no child process"};
  }
  if (child == 0) {
    alarm(kLongestChildSeconds);
    close(report[0]);
    std::string failure;
    try {
      failure = check();
    } catch (const std::exception& error) {
      failure = std::string("exception: ") + error.what();
    } catch (...) {
      failure = "an exception that is no std::exception";
    }
    write_all(report[1], failure);
    _exit(0);  // no test framework teardown in the copy
  }
  // Closed before the next check is forked, so no later child inherits this write end and delays
  // the end of this report.
  close(report[1]);
  return {.pid = child, .report = report[0], .failure = ""};
}

std::string finish_check(const CheckingChild& child) {
  if (child.pid < 0) return child.failure;
  std::string failure = read_all(child.report);
  close(child.report);
  int status = 0;
  waitpid(child.pid, &status, 0);
  // A child that crashes or runs into the alarm may report nothing; the added words keep that from
  // passing as success.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failure += " (the child ended abnormally)";
  return failure;
}

}  // namespace

std::string in_child_process(const std::function<std::string()>& check) {
  return finish_check(start_check(check));
}

std::vector<std::string> in_child_processes(
    const std::vector<std::function<std::string()>>& checks) {
  std::vector<CheckingChild> children;
  // All checks are started before the first is awaited, so they run side by side, and the results
  // keep the order of the checks.
  for (const auto& check : checks) children.push_back(start_check(check));
  std::vector<std::string> failures;
  for (const CheckingChild& child : children) failures.push_back(finish_check(child));
  return failures;
}

bool killed_in_child_process(const std::function<void()>& work, double seconds) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    alarm(kLongestChildSeconds);
    work();
    _exit(0);
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  // A result of 0 means that the child is still running. If the work finished early, this call has
  // reaped it, killed is false and the wait below leaves status at 0.
  const bool killed = waitpid(child, nullptr, WNOHANG) == 0 && kill(child, SIGKILL) == 0;
  int status = 0;
  waitpid(child, &status, 0);
  return killed && WIFSIGNALED(status);
}

}  // namespace tests
