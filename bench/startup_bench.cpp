// Start-up to the first shown window and resident memory of programs, seen
// from outside: each program given on the command line is started five
// times; the time runs from its start until the X server maps its first
// window, and its resident memory is read one second later, before it is
// ended. Each argument is a command line, split at blanks, with an optional
// name in front ("wine_clickloom=wine clickloom.exe"); one JSON line per
// figure, named after the program's file where no name is given.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/figures.hpp"

namespace {

using bench::MonotonicSeconds;

std::vector<std::string> words_of(const std::string& command) {
  std::istringstream in(command);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

pid_t start(const std::vector<std::string>& words) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Waits up to `seconds` for a window to be mapped on the screen.
bool wait_for_map(Display* display, double seconds) {
  const double deadline = MonotonicSeconds() + seconds;
  while (MonotonicSeconds() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) return true;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(ConnectionNumber(display), &readable);
    timeval tick{0, 10000};
    select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &tick);
  }
  return false;
}

// The resident memory of a process and of every process it started, in MB.
double resident_megabytes(pid_t root) {
  double kilobytes = 0;
  std::vector<pid_t> family{root};
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    pid_t pid = 0, parent = 0;
    std::string name;
    char state = 0;
    if (!(stat >> pid >> name >> state >> parent)) continue;
    // The process list is read once: children listed before their parents are missed.
    for (pid_t member : family) {
      if (parent == member) {
        family.push_back(pid);
        break;
      }
    }
  }
  for (pid_t pid : family) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmRSS:", 0) == 0) kilobytes += std::stod(line.substr(6));
    }
  }
  return kilobytes / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "startup_bench: no X display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  for (int i = 1; i < argc; ++i) {
    std::string command = argv[i];
    std::string name;
    if (const std::size_t equals = command.find('='); equals != std::string::npos) {
      name = command.substr(0, equals);
      command.erase(0, equals + 1);
    }
    const std::vector<std::string> words = words_of(command);
    if (name.empty()) name = std::filesystem::path(words.back()).stem().string();
    std::vector<double> startup, resident;
    for (int run = 0; run < 5; ++run) {
      XSync(display, True);  // no event left over from the run before
      const double started = MonotonicSeconds();
      const pid_t pid = start(words);
      if (wait_for_map(display, 30)) {
        startup.push_back((MonotonicSeconds() - started) * 1000);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        resident.push_back(resident_megabytes(pid));
      }
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    bench::PrintFigure("startup_" + name, "ms", startup);
    bench::PrintFigure("resident_" + name, "MB", resident);
  }
  XCloseDisplay(display);
  return 0;
}
