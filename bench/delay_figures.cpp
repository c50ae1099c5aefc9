/*
 * Each figure's program run and its reference take turns within one loop, so both meet much the
 * same machine load. Elapsed time comes from MonotonicSeconds, while the spinning wait and the
 * clock quantum read seconds since midnight as a float.
 */
#include "bench/delay_figures.hpp"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "bench/figures.hpp"
#include "bench/pump_runs.hpp"
#include "clickloom/mouse_actions.hpp"
#include "platform/forms.hpp"

namespace bench {
namespace {

float clock_reading() { return static_cast<float>(desktop::SecondsSinceMidnight()); }

}  // namespace

double CpuShareOf(const std::function<void()>& work) {
  const double cpu = ProcessCpuSeconds();
  const double wall = MonotonicSeconds();
  work();
  // Work must take measurable wall time, as this divides by it; 0.05 s of CPU over 10 s gives 0.5.
  return 100 * (ProcessCpuSeconds() - cpu) / (MonotonicSeconds() - wall);
}

void SpinningDelay(float seconds) {
  float start = clock_reading();
  while (clock_reading() - start < seconds) {
    forms::DoEvents();
    // The reading drops at midnight; unless start moves back a day, the difference stays negative
    // and the loop runs on.
    if (clock_reading() < start) start -= MouseActions::kOneDay;
  }
}

std::vector<desktop::POINT> ClickPoints() {
  std::vector<desktop::POINT> points;
  // From (900,700) to (1195,936), no point repeated, so every click needs a move.
  for (std::int32_t i = 0; i < 60; ++i) points.push_back({900 + 5 * i, 700 + 4 * i});
  return points;
}

void SpinningClicks(const std::vector<desktop::POINT>& points) {
  for (const desktop::POINT& point : points) {
    desktop::SetCursorPos(point.x, point.y);
    SpinningDelay(MouseActions::kSettleSeconds);
    desktop::mouse_event(desktop::MOUSEEVENTF_LEFTDOWN, point.x, point.y, 0, 0);
    desktop::mouse_event(desktop::MOUSEEVENTF_LEFTUP, point.x, point.y, 0, 0);
  }
}

void PrintPauseFigures(const std::string& prefix, bool quick) {
  const std::int16_t seconds = quick ? 1 : 10;
  std::vector<double> program, spinning, wakeups;
  for (int run = 0; run < (quick ? 1 : 3); ++run) {
    const std::uint64_t pump_runs = PumpRuns();
    program.push_back(CpuShareOf([&] { MouseActions::PauseAction(seconds); }));
    // Taken before the spinning run, whose own pump runs would swamp the count; 50 runs in 10 s
    // give 5.
    wakeups.push_back(static_cast<double>(PumpRuns() - pump_runs) / seconds);
    spinning.push_back(CpuShareOf([&] { SpinningDelay(seconds); }));
  }
  PrintFigure(prefix + "pause_cpu", "%", program);
  PrintFigure(prefix + "pause_cpu_spinning", "%", spinning);
  PrintFigure(prefix + "pause_wakeups", "/s", wakeups);
}

void PrintLatenessFigures(const std::string& prefix, bool quick) {
  struct Wait {
    const char* name;
    float seconds;
    int count;
  };
  for (const Wait& wait : {Wait{"0.2", 0.2f, 100}, Wait{"1", 1, 20}, Wait{"5", 5, 6}}) {
    std::vector<double> program, sleeping;
    for (int i = 0; i < (quick ? 2 : wait.count); ++i) {
      double before = MonotonicSeconds();
      MouseActions::Delay(wait.seconds);
      // A wait of 1 s that took 1.003 s gives 3; an early end gives a negative figure.
      program.push_back((MonotonicSeconds() - before - wait.seconds) * 1000);
      before = MonotonicSeconds();
      std::this_thread::sleep_for(std::chrono::duration<float>(wait.seconds));
      sleeping.push_back((MonotonicSeconds() - before - wait.seconds) * 1000);
    }
    PrintFigure(prefix + "lateness_" + wait.name, "ms", program);
    PrintFigure(prefix + "lateness_" + wait.name + "_sleep", "ms", sleeping);
  }
  const float now = clock_reading();
  // The target 2 * now + 1 lies above now even at 0, so the step is upward: at noon, 43200, it is
  // 3.90625 ms.
  PrintFigure(prefix + "clock_quantum", "ms", {(std::nextafter(now, 2 * now + 1) - now) * 1000.0});
}

}  // namespace bench
