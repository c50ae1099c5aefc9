// The main program's figures on Windows (run under Wine by scripts/bench),
// each with its reference, as on GTK: CPU share during a 10 s pause against
// waiting by spinning, lateness of a wait's end against the system's sleep,
// then the figures of program_figures.hpp (playback, Start Loop, the list
// files), Esc during a pause and a settle to the playback's end, and an
// idle recording against an idle window, the pointer moved as input that
// the recording's mouse hook sees. The
// figures start with "win32_". One JSON line per figure; --quick makes
// every run short.
#include <cstring>

#include "bench/delay_figures.hpp"
#include "bench/program_figures.hpp"
#include "bench/recording_figures.hpp"
#include "bench/stop_figures.hpp"
#include "platform/win32/windows_api.hpp"

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  frmMain form;
  form.Show();
  forms::WaitEvents(0.5);  // the window shown and settled before anything is measured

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
  const auto move_pointer = [](int x, int y) {
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    move.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &move, sizeof move);
  };
  bench::PrintRecordingFigures(form, "win32_", move_pointer, quick);
  return 0;
}
