// The main program's figures on Windows (run under Wine by scripts/bench),
// each with its reference: CPU share during a 10 s pause and a 60-click
// playback of the program's primitives, against waiting by spinning, and
// lateness of a wait's end against the system's sleep, and Esc during a
// pause and a settle to the playback's end. The figures start with "win32_". One JSON line per
// figure; --quick makes every run short.
#include <cstring>

#include "bench/delay_figures.hpp"
#include "bench/figures.hpp"
#include "bench/stop_figures.hpp"
#include "clickloom/frm_main.hpp"
#include "clickloom/mouse_actions.hpp"
#include "platform/win32/windows_api.hpp"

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

  const auto press_escape = [] {
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
      key.type = INPUT_KEYBOARD;
      key.ki.wVk = VK_ESCAPE;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof keys[0]);
  };
  bench::PrintStopFigures(form, "win32_", press_escape, nullptr, quick);
  return 0;
}
