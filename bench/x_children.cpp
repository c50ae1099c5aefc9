/*
 * Starts programs with fork and exec, collects them by process id, and watches an X connection for
 * a newly mapped window. A started program is reaped either by EndProgram or by
 * CpuSecondsToItsEnd, not both, as each waits on the id.
 */
#include "bench/x_children.hpp"

#include <signal.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "bench/figures.hpp"

namespace bench {

std::vector<std::string> WordsOf(const std::string& command) {
  std::istringstream in(command);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

pid_t StartProgram(const std::vector<std::string>& words) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails; _exit keeps the child from flushing stdio buffers copied
    // from the parent.
    _exit(127);
  }
  return pid;
}

void EndProgram(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

double CpuSecondsToItsEnd(pid_t pid) {
  rusage usage{};
  int status = 0;
  wait4(pid, &status, 0, &usage);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

Window WaitForMappedWindow(Display* display, double seconds) {
  const double deadline = MonotonicSeconds() + seconds;
  while (MonotonicSeconds() < deadline) {
    // Drained before select, which sees only the socket and not events Xlib has already queued.
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) return event.xmap.window;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(ConnectionNumber(display), &readable);
    // Set anew each round, since select may change it; the 10 ms limit lets the deadline be
    // checked without events.
    timeval tick{0, 10000};
    select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &tick);
  }
  return None;
}

}  // namespace bench
