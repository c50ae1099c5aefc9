// The main program's figures on Windows (run under Wine by scripts/bench),
// each with its reference, as on GTK: CPU share during a 10 s pause against
// waiting by spinning, lateness of a wait's end against the system's sleep,
// then the figures of program_figures.hpp (playback, Start Loop, the list
// files), Esc during a pause and a settle to the playback's end, and an
// idle recording against an idle window, the pointer moved as input that
// the recording's mouse hook sees. The
// figures start with "win32_". One JSON line per figure; --quick makes
// every run short, --recording takes the idle recording's figures alone.
#include <cstring>

#include "bench/delay_figures.hpp"
#include "bench/program_figures.hpp"
#include "bench/recording_figures.hpp"
#include "bench/stop_figures.hpp"
#include "platform/win32/windows_api.hpp"

int main(int argc, char** argv) {
  bool quick = false;
  bool recording_alone = false;
  for (int i = 1; i < argc; ++i) {
    quick = quick || std::strcmp(argv[i], "--quick") == 0;
    recording_alone = recording_alone || std::strcmp(argv[i], "--recording") == 0;
  }
  frmMain form;
  form.Show();
  forms::WaitEvents(0.5);  // the window shown and settled before anything is measured
  const auto move_pointer = [](int x, int y) {
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    move.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &move, sizeof move);
  };
  if (recording_alone) {
    bench::PrintRecordingFigures(form, "win32_", move_pointer, quick);
    return 0;
  }

  bench::PrintPauseFigures("win32_", quick);
  bench::PrintLatenessFigures("win32_", quick);
  bench::PrintProgramFigures(form, "win32_", quick);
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
  bench::PrintRecordingFigures(form, "win32_", move_pointer, quick);
  return 0;
}
