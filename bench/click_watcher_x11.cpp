// The X11 watcher: bench_click_watcher, a RECORD client of its own, run
// beside the measured program; its clock is the X server's.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/click_watcher.hpp"

namespace bench {

struct ClickWatcher::Impl {
  ~Impl() {
    stop();
    if (output != nullptr) std::fclose(output);
  }
  // Waiting for the child reaps it, and resetting pid makes a second call, as from ~Impl, do
  // nothing.
  void stop() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }
  pid_t pid = -1;
  std::FILE* output = nullptr;
};

ClickWatcher::ClickWatcher() : impl_(std::make_unique<Impl>()) {
  // The watcher is looked for beside the running program, whatever the current directory is.
  const std::string watcher =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench_click_watcher")
          .string();
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
  impl_->pid = fork();
  if (impl_->pid == 0) {
    // The watcher's standard output becomes the pipe; the original descriptors are then no longer
    // needed.
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    execl(watcher.c_str(), watcher.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit() leaves alone the stdio buffers copied from the parent,
    // which exit() would write a second time. The parent then reads the end of the pipe instead of
    // "ready" and throws.
    _exit(127);
  }
  // The parent's writing end must go, or fgets() would wait forever once the watcher has ended.
  close(pipe_ends[1]);
  impl_->output = fdopen(pipe_ends[0], "r");
  char line[128];
  if (std::fgets(line, sizeof line, impl_->output) == nullptr ||
      std::strcmp(line, "ready\n") != 0) {
    impl_->stop();
    throw std::runtime_error("the click watcher did not start");
  }
}

ClickWatcher::~ClickWatcher() = default;

std::vector<double> ClickWatcher::MoveToPressMilliseconds() {
  // The watcher flushes what it saw as it stops: read on to the end.
  if (impl_->pid > 0) kill(impl_->pid, SIGTERM);
  std::vector<double> delays;
  double last_move = -1;
  char line[128];
  while (std::fgets(line, sizeof line, impl_->output) != nullptr) {
    int a = 0, b = 0;
    unsigned long ms = 0;
    if (std::sscanf(line, "motion %d %d %lu", &a, &b, &ms) == 3) {
      // Times are whole milliseconds here: a move at 5000 and a press at 5200 give 200.
      last_move = static_cast<double>(ms);
    } else if (std::sscanf(line, "press %d %lu", &a, &ms) == 2 && last_move >= 0) {
      delays.push_back(static_cast<double>(ms) - last_move);
    }
  }
  std::fclose(impl_->output);
  impl_->output = nullptr;
  // The child has not been reaped yet, so its pid still belongs to it and the second SIGTERM does
  // no harm.
  impl_->stop();
  return delays;
}

}  // namespace bench
