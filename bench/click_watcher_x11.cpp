#include "bench/click_watcher_client.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace bench {

ClickWatcher::ClickWatcher() {
  const std::string watcher =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench_click_watcher")
          .string();
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
  pid_ = fork();
  if (pid_ == 0) {
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    execl(watcher.c_str(), watcher.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_ends[1]);
  output_ = fdopen(pipe_ends[0], "r");
  char line[128];
  if (std::fgets(line, sizeof line, output_) == nullptr || std::strcmp(line, "ready\n") != 0) {
    stop();
    throw std::runtime_error("the click watcher did not start");
  }
}

ClickWatcher::~ClickWatcher() {
  stop();
  if (output_ != nullptr) std::fclose(output_);
}

void ClickWatcher::stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

std::vector<double> ClickWatcher::MoveToPressMilliseconds() {
  // The watcher flushes what it saw as it stops: read on to the end.
  if (pid_ > 0) kill(pid_, SIGTERM);
  std::vector<double> delays;
  double last_move = -1;
  char line[128];
  while (std::fgets(line, sizeof line, output_) != nullptr) {
    int a = 0, b = 0;
    unsigned long ms = 0;
    if (std::sscanf(line, "motion %d %d %lu", &a, &b, &ms) == 3) {
      last_move = static_cast<double>(ms);
    } else if (std::sscanf(line, "press %d %lu", &a, &ms) == 2 && last_move >= 0) {
      delays.push_back(static_cast<double>(ms) - last_move);
    }
  }
  std::fclose(output_);
  output_ = nullptr;
  stop();
  return delays;
}

}  // namespace bench
