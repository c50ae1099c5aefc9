// Start-up to the first shown window and resident memory of programs, seen
// from outside: each program given on the command line is started five
// times, the programs in turns; the time runs from its start until the X server maps its first
// window, and its resident memory is read one second later, before it is
// ended. Meanwhile the frames drawn into that window are watched: the time
// from the map to the last of them tells when the window came to rest. Each argument is a command
// line, split at blanks, with an optional name in front ("wine_clickloom=wine clickloom.exe"); one
// JSON line per figure, named after the program's file where no name is given.
#include <X11/Xlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/drawn_frames.hpp"
#include "bench/figures.hpp"
#include "bench/x_children.hpp"

namespace {

using bench::MonotonicSeconds;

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
  struct Program {
    std::string name;
    std::vector<std::string> words;
    std::vector<double> startup, resident, at_rest;
  };
  std::vector<Program> programs;
  for (int i = 1; i < argc; ++i) {
    std::string command = argv[i];
    std::string name;
    if (const std::size_t equals = command.find('='); equals != std::string::npos) {
      name = command.substr(0, equals);
      command.erase(0, equals + 1);
    }
    std::vector<std::string> words = bench::WordsOf(command);
    if (name.empty()) name = std::filesystem::path(words.back()).stem().string();
    programs.push_back({name, std::move(words), {}, {}, {}});
  }
  // The programs take turns, round after round, so that each meets the
  // machine's load of the same minutes as the others.
  for (int run = 0; run < 5; ++run) {
    for (Program& program : programs) {
      XSync(display, True);  // no event left over from the run before
      const double started = MonotonicSeconds();
      const pid_t pid = bench::StartProgram(program.words);
      if (const Window window = bench::WaitForMappedWindow(display, 30); window != None) {
        const double mapped = MonotonicSeconds();
        program.startup.push_back((mapped - started) * 1000);
        const std::vector<double> frames = bench::DrawnFrames(display, window).Watch(1);
        program.at_rest.push_back(frames.empty() ? 0 : (frames.back() - mapped) * 1000);
        program.resident.push_back(resident_megabytes(pid));
      }
      bench::EndProgram(pid);
    }
  }
  for (const Program& program : programs) {
    bench::PrintFigure("startup_" + program.name, "ms", program.startup);
    bench::PrintFigure("resident_" + program.name, "MB", program.resident);
    bench::PrintFigure("at_rest_" + program.name, "ms", program.at_rest);
  }
  XCloseDisplay(display);
  return 0;
}
