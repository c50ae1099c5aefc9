// Posiscope's figures on the real desktop (GTK 3 and X11), beside the least
// a program does for the same display: a minimal GTK viewer (two labels on
// the same 10 ms timer) and a raw Xlib viewer. Each runs as a program of its
// own, with the pointer still and then moving by a pixel a millisecond;
// for each: its CPU share (all its threads) and the frames drawn into its
// window a second, as the X server reports the damage. One JSON line per
// figure; --quick makes every run short.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "bench/drawn_frames.hpp"
#include "bench/figures.hpp"
#include "bench/pointer_mover.hpp"
#include "bench/x_children.hpp"

namespace {

using bench::MonotonicSeconds;

// The CPU seconds that a process has used so far, summed over its threads.
double cpu_seconds_of(pid_t pid) {
  double nanoseconds = 0;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double on_cpu = 0;
    if (schedstat >> on_cpu) nanoseconds += on_cpu;
  }
  return nanoseconds / 1e9;
}

struct Sample {
  double cpu_share;
  double frames_a_second;
};

Sample measure(pid_t pid, bench::DrawnFrames& frames, double seconds) {
  const double cpu = cpu_seconds_of(pid);
  const double start = MonotonicSeconds();
  const double drawn = static_cast<double>(frames.Watch(seconds).size());
  const double wall = MonotonicSeconds() - start;
  return {100 * (cpu_seconds_of(pid) - cpu) / wall, drawn / wall};
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const double seconds = quick ? 1 : 10;
  const int runs = quick ? 1 : 5;
  Display* display = XOpenDisplay(nullptr);
  Display* mover_display = XOpenDisplay(nullptr);  // the pointer's mover's own connection
  if (display == nullptr) {
    std::fprintf(stderr, "posiscope_gtk_bench: no X display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  const std::filesystem::path folder =
      std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::pair<const char*, const char*> viewers[] = {
      {"posiscope", "posiscope"},
      {"minimal_gtk_viewer", "bench_minimal_gtk_viewer"},
      {"xlib_viewer", "bench_xlib_viewer"}};

  std::map<std::string, std::vector<double>> figures;
  for (int run = 0; run < runs; ++run) {
    for (const auto& [name, program] : viewers) {
      XSync(display, True);  // no map left over from the viewer before
      const pid_t pid = bench::StartProgram({(folder / program).string()});
      const Window window = bench::WaitForMappedWindow(display, 30);
      if (window == None) throw std::runtime_error(std::string(program) + " showed no window");
      Sample still{}, moving{};
      {
        bench::DrawnFrames frames(display, window);
        frames.Watch(1);  // shown and settled
        still = measure(pid, frames, seconds);
        bench::PointerMover mover([display = mover_display](int x, int y) {
          XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
          XFlush(display);
        });
        moving = measure(pid, frames, seconds);
      }
      bench::EndProgram(pid);
      const std::string prefix = std::string(name) + "_";
      figures[prefix + "cpu_still"].push_back(still.cpu_share);
      figures[prefix + "cpu_moving"].push_back(moving.cpu_share);
      figures[prefix + "frames_still"].push_back(still.frames_a_second);
      figures[prefix + "frames_moving"].push_back(moving.frames_a_second);
    }
  }
  for (const auto& [figure, samples] : figures) {
    bench::PrintFigure(figure, figure.find("cpu") != std::string::npos ? "%" : "/s", samples);
  }
  XCloseDisplay(mover_display);
  XCloseDisplay(display);
  return 0;
}
