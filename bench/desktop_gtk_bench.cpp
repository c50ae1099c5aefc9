// The main program's figures on the real desktop (GTK 3 and X11), each with
// a reference run beside it in the same session:
// - CPU share during a 10 s pause and during a 60-click playback, against
//   the same work waited out by spinning, as a plain reading of Delay does;
// - the CPU time of 20 passes of a click, a 1 s pause and a click, against
//   xdotool doing the same clicks and sleeps;
// - the time from each cursor move to its button press as an independent X
//   client sees it, for both runs;
// - lateness of a wait's end after 0.2 s, 1 s and 5 s, against the
//   system's sleep, and the single-precision quantum of the clock;
// - Start Loop with 2,147,483,647 over an empty list and a list of
//   unplayable entries, against a count of 1;
// - Load List and Save List of 1 k, 10 k and 100 k entries, against plain
//   reads and writes of the same bytes.
// Commands are timed from the moment their dialog is answered. One JSON line
// per figure on standard output; --quick makes every run short.
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/action_lists.hpp"
#include "bench/click_watcher_client.hpp"
#include "bench/delay_figures.hpp"
#include "bench/figures.hpp"
#include "bench/gtk_dialog_answers.hpp"
#include "bench/x_children.hpp"
#include "clickloom/frm_main.hpp"
#include "platform/desktop.hpp"
#include "platform/gtk/gtk_session.hpp"

namespace {

using bench::MonotonicSeconds;
using bench::PrintFigure;
using bench::ProcessCpuSeconds;

bool quick = false;
int runs(int full) { return quick ? 1 : full; }

// Percent of one core used from `cpu` and `wall` (seconds) on to now.
double share_since(double cpu, double wall) {
  return 100 * (ProcessCpuSeconds() - cpu) / (MonotonicSeconds() - wall);
}

void fill_codes(frmMain& form, const std::vector<std::string>& codes) {
  form.lstActions.Clear();
  form.lstCode.Clear();
  for (const std::string& code : codes) {
    form.lstActions.AddItem(code);
    form.lstCode.AddItem(code);
  }
}

// Start Loop answered with `count`; the seconds from the answer to its end,
// and the CPU share over them.
struct Timed {
  double seconds;
  double cpu_share;
};
Timed start_loop(frmMain& form, const char* count) {
  bench::AnswerNextInputBox(count);
  form.cmdStart.Click();
  return {MonotonicSeconds() - bench::LastAnswerTime(),
          share_since(bench::LastAnswerCpu(), bench::LastAnswerTime())};
}

void playback_cpu(frmMain& form) {
  std::vector<std::string> codes;
  const std::vector<desktop::POINT> points = bench::ClickPoints();
  for (const auto& point : points) {
    codes.push_back("10-" + std::to_string(point.x) + "-0" + std::to_string(point.y) + "-000");
  }
  if (quick) codes.resize(5);
  std::vector<double> program, spinning, program_settle, spinning_settle;
  for (int run = 0; run < runs(3); ++run) {
    fill_codes(form, codes);
    {
      bench::ClickWatcher watcher;
      program.push_back(start_loop(form, "1").cpu_share);
      for (double ms : watcher.MoveToPressMilliseconds()) program_settle.push_back(ms);
    }
    bench::ClickWatcher watcher;
    spinning.push_back(bench::CpuShareOf([&] {
      bench::SpinningClicks({points.begin(), points.begin() + static_cast<long>(codes.size())});
    }));
    for (double ms : watcher.MoveToPressMilliseconds()) spinning_settle.push_back(ms);
  }
  PrintFigure("playback_cpu", "%", program);
  PrintFigure("playback_cpu_spinning", "%", spinning);
  PrintFigure("move_to_press", "ms", program_settle);
  PrintFigure("move_to_press_spinning", "ms", spinning_settle);
}

// The passes of a click, a 1 s pause and a click: the program's CPU
// milliseconds from the answer to the end of Start Loop, and xdotool's for
// the same moves, clicks and sleeps in one command line.
void playback_beside_xdotool(frmMain& form) {
  const int passes = quick ? 2 : 20;
  fill_codes(form, {"10-0900-0700-000", "00-0000-0000-001", "10-1000-0800-000"});
  std::vector<std::string> xdotool{"xdotool"};
  for (int pass = 0; pass < passes; ++pass) {
    for (const char* word : {"mousemove", "900", "700", "sleep", "0.2", "click", "1", "sleep", "1",
                             "mousemove", "1000", "800", "sleep", "0.2", "click", "1"}) {
      xdotool.emplace_back(word);
    }
  }
  std::vector<double> program, reference;
  for (int run = 0; run < runs(3); ++run) {
    bench::AnswerNextInputBox(std::to_string(passes));
    form.cmdStart.Click();
    program.push_back((ProcessCpuSeconds() - bench::LastAnswerCpu()) * 1000);
    reference.push_back(bench::CpuSecondsToItsEnd(bench::StartProgram(xdotool)) * 1000);
  }
  PrintFigure("playback_passes_cpu", "ms", program);
  PrintFigure("playback_passes_cpu_xdotool", "ms", reference);
}

void start_loop_largest_count(frmMain& form) {
  std::vector<std::string> unplayable;
  for (int i = 0; i < 25; ++i) {
    for (const char* code :
         {"< Left Click > at (120,45)", "", "99-0001-0001-000", "00-0000-0000-000"}) {
      unplayable.push_back(code);
    }
  }
  for (const auto& [name, codes] :
       {std::pair{"empty", std::vector<std::string>{}}, std::pair{"unplayable", unplayable}}) {
    fill_codes(form, codes);
    std::vector<double> largest, one;
    for (int run = 0; run < runs(10); ++run) {
      largest.push_back(start_loop(form, "2147483647").seconds * 1000);
      one.push_back(start_loop(form, "1").seconds * 1000);
    }
    PrintFigure(std::string("start_loop_largest_") + name, "ms", largest);
    PrintFigure(std::string("start_loop_one_") + name, "ms", one);
  }
}

// Load List: the milliseconds from the answer to the handler's end, and on
// to the moment the window has handled all that the new lists gave it to do
// (the list views measure their rows then) and answers the user again.
struct Loaded {
  double handler_ms;
  double idle_ms;
};
Loaded load_list(frmMain& form, const std::string& path) {
  bench::AnswerNextFileDialog(path);
  form.cmdLoad.Click();
  const double handler_ms = (MonotonicSeconds() - bench::LastAnswerTime()) * 1000;
  forms::DoEvents();
  return {handler_ms, (MonotonicSeconds() - bench::LastAnswerTime()) * 1000};
}

double save_list(frmMain& form, const std::string& path, std::vector<double>& name_checks) {
  std::filesystem::remove(path);  // no question about replacing it
  bench::AnswerNextFileDialog(path);
  form.cmdSave.Click();
  name_checks.push_back(bench::LastAnswerCheckSeconds() * 1000);
  return (MonotonicSeconds() - bench::LastAnswerTime()) * 1000;
}

double milliseconds_of(const std::function<void()>& work) {
  const double before = MonotonicSeconds();
  work();
  return (MonotonicSeconds() - before) * 1000;
}

void load_and_save(frmMain& form) {
  std::string pattern = (std::filesystem::temp_directory_path() / "clickloom-bench-XXXXXX");
  const std::filesystem::path folder = mkdtemp(pattern.data());
  for (std::size_t entries : {1000u, 10000u, 100000u}) {
    const auto lists = bench::ActionLists(entries);
    const std::string bytes = action_list_file::Format(lists.texts, lists.codes);
    const std::string source = (folder / "source.cla").string();
    std::ofstream(source, std::ios::binary) << bytes;
    const std::string saved = (folder / "saved.cla").string();
    std::vector<double> load, load_idle, save, read, write, name_checks;
    for (int run = 0; run < runs(5); ++run) {
      const Loaded loaded = load_list(form, source);
      load.push_back(loaded.handler_ms);
      load_idle.push_back(loaded.idle_ms);
      save.push_back(save_list(form, saved, name_checks));
      read.push_back(milliseconds_of([&] {
        std::ifstream in(source, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
      }));
      write.push_back(milliseconds_of(
          [&] { std::ofstream(saved, std::ios::binary | std::ios::trunc) << bytes; }));
    }
    const std::string size = std::to_string(entries / 1000) + "k";
    PrintFigure("load_list_" + size, "ms", load);
    PrintFigure("load_list_" + size + "_idle", "ms", load_idle);
    PrintFigure("load_list_" + size + "_read", "ms", read);
    PrintFigure("save_list_" + size, "ms", save);
    PrintFigure("save_list_" + size + "_write", "ms", write);
    PrintFigure("save_as_name_check_" + size, "ms", name_checks);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_backend::open_desktop(&argc, &argv)) return 1;
  quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  frmMain form;
  form.Show();
  forms::WaitEvents(0.5);  // the window shown and settled before anything is measured

  bench::PrintPauseFigures("", quick);
  playback_cpu(form);
  playback_beside_xdotool(form);
  bench::PrintLatenessFigures("", quick);
  start_loop_largest_count(form);
  load_and_save(form);
  return 0;
}
