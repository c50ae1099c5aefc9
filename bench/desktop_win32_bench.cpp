// The main program's figures on Windows (run under Wine by scripts/bench),
// each with its reference, as on GTK: CPU share during a 10 s pause against
// waiting by spinning, lateness of a wait's end against the system's sleep,
// then the figures of program_figures.hpp (playback, Start Loop, the list
// files), the time until the window answers (answer_figures.hpp), Esc
// during a pause and a settle to the playback's end beside clickloom.exe
// --stop to the same end (the idle recording is measured from outside, by
// recording_bench.sh). The figures start with "win32_". One JSON line per
// figure; --quick makes every run short, --stops takes the stop figures
// alone, --answers the times until the window answers, --waits the pause,
// the lateness of waits and the playback of 60 clicks.
#include <cstring>

#include "bench/answer_figures.hpp"
#include "bench/delay_figures.hpp"
#include "bench/figures.hpp"
#include "bench/program_figures.hpp"
#include "bench/stop_figures.hpp"
#include "platform/desktop.hpp"
#include "platform/win32/win32_text.hpp"
#include "platform/win32/windows_api.hpp"

namespace {
constexpr const char* kProgram = "bench_desktop_win32";
}

int main(int argc, char** argv) {
  bool quick = false;
  bool stops_alone = false;
  bool answers_alone = false;
  bool saves_alone = false;
  bool waits_alone = false;
  for (int i = 1; i < argc; ++i) {
    quick = quick || std::strcmp(argv[i], "--quick") == 0;
    stops_alone = stops_alone || std::strcmp(argv[i], "--stops") == 0;
    answers_alone = answers_alone || std::strcmp(argv[i], "--answers") == 0;
    saves_alone = saves_alone || std::strcmp(argv[i], "--saves") == 0;
    waits_alone = waits_alone || std::strcmp(argv[i], "--waits") == 0;
  }
  frmMain form;
  form.Show();
  forms::WaitEvents(0.5);  // the window shown and settled before anything is measured
  if (saves_alone) {
    bench::PrintSaveFromReturnFigures(form, "win32_", quick);
    return bench::EveryFigurePrinted(kProgram);
  }
  if (waits_alone) {
    bench::PrintPauseFigures("win32_", quick);
    bench::PrintLatenessFigures("win32_", quick);
    bench::PrintPlaybackFigures(form, "win32_", quick);
    return 0;
  }
  if (answers_alone) {
    bench::PrintAnswerFigures(form, "win32_", quick);
    return bench::EveryFigurePrinted(kProgram);
  }

  if (!stops_alone) {
    bench::PrintPauseFigures("win32_", quick);
    bench::PrintLatenessFigures("win32_", quick);
    bench::PrintProgramFigures(form, "win32_", quick);
    bench::PrintAnswerFigures(form, "win32_", quick);
    bench::PrintSaveFromReturnFigures(form, "win32_", quick);
  }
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
  // The Clickloom beside this program, as a command prompt or a shortcut runs it.
  const std::wstring command =
      L"\"" + win32_backend::widen(desktop::ProgramPath(desktop::ProgramDirectory(), "clickloom")) +
      L"\" --stop";
  bench::PrintStopCommandFigures(
      form, "win32_",
      [&command] {
        std::wstring line = command;  // CreateProcessW may write into it
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process)) {
          CloseHandle(process.hThread);
          CloseHandle(process.hProcess);
        }
      },
      quick);
  return bench::EveryFigurePrinted(kProgram);
}
