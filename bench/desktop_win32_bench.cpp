// The main program's figures on Windows (run under Wine by scripts/bench),
// each with its reference, as on GTK: CPU share during a 10 s pause against
// waiting by spinning, lateness of a wait's end against the system's sleep,
// then the figures of program_figures.hpp (playback, Start Loop, the list
// files), the time until the window answers (answer_figures.hpp), and Esc during a pause and a
// settle to the playback's end. The figures start with "win32_". One JSON line per figure; --quick
// makes every run short.
#include <cstring>

#include "bench/answer_figures.hpp"
#include "bench/delay_figures.hpp"
#include "bench/program_figures.hpp"
#include "bench/stop_figures.hpp"
#include "platform/win32/windows_api.hpp"

int main(int argc, char** argv) {
  bool quick = false;
  bool answers_alone = false;
  for (int i = 1; i < argc; ++i) {
    quick = quick || std::strcmp(argv[i], "--quick") == 0;
    answers_alone = answers_alone || std::strcmp(argv[i], "--answers") == 0;
  }
  frmMain form;
  form.Show();
  forms::WaitEvents(0.5);  // the window shown and settled before anything is measured
  if (answers_alone) {
    bench::PrintAnswerFigures(form, "win32_", quick);
    return 0;
  }

  bench::PrintPauseFigures("win32_", quick);
  bench::PrintLatenessFigures("win32_", quick);
  bench::PrintProgramFigures(form, "win32_", quick);
  bench::PrintAnswerFigures(form, "win32_", quick);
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
