/*
 * Runs callbacks in forked copies of the process, so that what they change in it ends with the
 * copy. One runner carries the check's text back through a pipe and adds a note if the child ended
 * abnormally; the other kills the child after a pause. The remaining two functions drop root and
 * cap file sizes for the whole calling process, so they belong inside such a callback.
 */
#include "tests/faults/child_process.hpp"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>

namespace faults {
namespace {

constexpr uid_t kNobody = 65534;
constexpr unsigned kLongestChildSeconds = 60;

void write_all(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace

std::string in_child_process(const std::function<std::string()>& check) {
  int report[2];
  if (pipe(report) != 0) return "no pipe to the child";
  const pid_t child = fork();
  if (child < 0) return "no child process";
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
  // While the parent holds a write end open, read_all never sees the end of the pipe.
  close(report[1]);
  // Read before waiting: a child with more text than the pipe holds blocks until someone reads.
  std::string failure = read_all(report[0]);
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failure += " (the child ended abnormally)";
  return failure;
}

bool killed_in_child_process(const std::function<void()>& work, double seconds) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    alarm(kLongestChildSeconds);
    work();
    _exit(0);
  }
  // Whole seconds and the rest in nanoseconds: 1.5 gives 1 and 500000000.
  const timespec pause{static_cast<time_t>(seconds),
                       static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
  nanosleep(&pause, nullptr);
  // Zero from waitpid means still running. A child that already ended is reaped here, so the
  // second wait fails and status stays 0.
  const bool killed = waitpid(child, nullptr, WNOHANG) == 0 && kill(child, SIGKILL) == 0;
  int status = 0;
  waitpid(child, &status, 0);
  return killed && WIFSIGNALED(status);
}

void become_unprivileged() {
  if (geteuid() != 0) return;
  // The user goes last, since the other two calls need root.
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
    throw std::runtime_error("cannot give up root");
  }
}

void limit_file_size(std::size_t bytes) {
  // A write beyond the limit then fails with EFBIG instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit file sizes");
}

}  // namespace faults
