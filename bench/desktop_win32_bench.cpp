// The main program's figures on Windows (run under Wine by scripts/bench),
// each with its reference: CPU share during a 10 s pause and a 60-click
// playback of the program's primitives, against waiting by spinning, and
// lateness of a wait's end against the system's sleep. The figures start
// with "win32_". One JSON line per figure; --quick makes every run short.
#include <cstring>

#include "bench/delay_figures.hpp"
#include "bench/figures.hpp"
#include "clickloom/frm_main.hpp"
#include "clickloom/mouse_actions.hpp"

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  frmMain form;
  form.Show();
  forms::WaitEvents(0.5);  // the window shown and settled before anything is measured

  bench::PrintPauseFigures("win32_", quick);

  std::vector<desktop::POINT> points = bench::ClickPoints();
  if (quick) points.resize(5);
  std::vector<double> program, spinning;
  for (int run = 0; run < (quick ? 1 : 3); ++run) {
    program.push_back(bench::CpuShareOf([&] {
      for (const desktop::POINT& point : points) MouseActions::LeftClick(point.x, point.y);
    }));
    spinning.push_back(bench::CpuShareOf([&] { bench::SpinningClicks(points); }));
  }
  bench::PrintFigure("win32_playback_cpu", "%", program);
  bench::PrintFigure("win32_playback_cpu_spinning", "%", spinning);

  bench::PrintLatenessFigures("win32_", quick);
  return 0;
}
