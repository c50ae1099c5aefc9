/*
 * Measures the main form by clicking its Start, Load and Save buttons, each with the dialog's
 * answer queued beforehand, and prints the samples beside those of plainer reference work. The
 * clock for a command starts at the recorded moment of its answer, so opening the dialog isn't
 * counted. Each group of figures fills or loads the form's lists itself, so the groups don't
 * depend on what an earlier one left there. Command and reference take turns within a round, so a
 * slow spell of the machine tends to touch both. The samples are gathered in vectors and printed
 * once the rounds are over.
 */
#include "bench/program_figures.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "bench/action_lists.hpp"
#include "bench/click_watcher.hpp"
#include "bench/delay_figures.hpp"
#include "bench/dialog_answers.hpp"
#include "bench/figures.hpp"

namespace bench {
namespace {

// What the groups of figures share: the prefix of their names and whether the run is a short one.
// A quick run makes one round whatever the full count is, so runs(10) gives 1.
struct Run {
  std::string prefix;
  bool quick = false;
  int runs(int full) const { return quick ? 1 : full; }
  void print(const std::string& figure, const std::string& unit,
             const std::vector<double>& samples) const {
    PrintFigure(prefix + figure, unit, samples);
  }
};

// Percent of one core used from `cpu` and `wall` (seconds) on to now.
double share_since(double cpu, double wall) {
  return 100 * (ProcessCpuSeconds() - cpu) / (MonotonicSeconds() - wall);
}

// Start Loop answered with `count`; the seconds from the answer to its end,
// and the CPU share over them.
struct Timed {
  double seconds;
  double cpu_share;
};
// The answer has to be queued before the click, because the handler asks for it and has finished
// by the time Click returns. The answer's time and CPU reading are therefore fetched only
// afterwards.
Timed start_loop(frmMain& form, const char* count) {
  AnswerNextInputBox(count);
  form.cmdStart.Click();
  return {MonotonicSeconds() - LastAnswerTime(), share_since(LastAnswerCpu(), LastAnswerTime())};
}

void playback_cpu(frmMain& form, const Run& run) {
  std::vector<std::string> codes;
  const std::vector<desktop::POINT> points = ClickPoints();
  for (const auto& point : points) {
    // The 0 before y is a fixed character, not padding to a width: the point (120,45) gives
    // "10-120-045-000".
    codes.push_back("10-" + std::to_string(point.x) + "-0" + std::to_string(point.y) + "-000");
  }
  if (run.quick) codes.resize(5);
  std::vector<double> program, spinning, program_settle, spinning_settle;
  for (int each = 0; each < run.runs(3); ++each) {
    FillCodes(form, codes);
    {
      // The block ends this watcher before the next one starts, so the program's clicks and the
      // spinning ones are watched separately.
      ClickWatcher watcher;
      program.push_back(start_loop(form, "1").cpu_share);
      for (double ms : watcher.MoveToPressMilliseconds()) program_settle.push_back(ms);
    }
    ClickWatcher watcher;
    spinning.push_back(CpuShareOf([&] {
      // Cut to the number of codes, so that a quick run spins through the same five points that
      // the program played.
      SpinningClicks({points.begin(), points.begin() + static_cast<long>(codes.size())});
    }));
    // One sample per measured click, where the CPU share gives one per round.
    for (double ms : watcher.MoveToPressMilliseconds()) spinning_settle.push_back(ms);
  }
  run.print("playback_cpu", "%", program);
  run.print("playback_cpu_spinning", "%", spinning);
  run.print("move_to_press", "ms", program_settle);
  run.print("move_to_press_spinning", "ms", spinning_settle);
}

void start_loop_largest_count(frmMain& form, const Run& run) {
  // 25 rounds of four codes make a hundred entries.
  std::vector<std::string> unplayable;
  for (int i = 0; i < 25; ++i) {
    for (const char* code :
         {"< Left Click > at (120,45)", "", "99-0001-0001-000", "00-0000-0000-000"}) {
      unplayable.push_back(code);
    }
  }
  for (const auto& [name, codes] :
       {std::pair{"empty", std::vector<std::string>{}}, std::pair{"unplayable", unplayable}}) {
    FillCodes(form, codes);
    std::vector<double> largest, one;
    for (int each = 0; each < run.runs(10); ++each) {
      largest.push_back(start_loop(form, "2147483647").seconds * 1000);
      one.push_back(start_loop(form, "1").seconds * 1000);
    }
    run.print(std::string("start_loop_largest_") + name, "ms", largest);
    run.print(std::string("start_loop_one_") + name, "ms", one);
  }
}

// Load List: the milliseconds from the answer to the handler's end, and on
// to the moment the window has handled all that the new lists gave it to do
// (redrawn, scroll bars and all) and answers the user again.
struct Loaded {
  // Both times start at the answer, so the second contains the first: a 20 ms handler followed by
  // 15 ms of events gives 20 and 35.
  double handler_ms;
  double idle_ms;
};
Loaded load_list(frmMain& form, const std::string& path) {
  AnswerNextFileDialog(path);
  form.cmdLoad.Click();
  const double handler_ms = (MonotonicSeconds() - LastAnswerTime()) * 1000;
  forms::DoEvents();
  return {handler_ms, (MonotonicSeconds() - LastAnswerTime()) * 1000};
}

// Gives the milliseconds from the answer to the handler's end, and adds the time of the answer's
// name check to `name_checks`, one sample per save. On the first round there is no file yet, and
// remove then does nothing.
double save_list(frmMain& form, const std::string& path, std::vector<double>& name_checks) {
  std::filesystem::remove(path);  // no question about replacing it
  AnswerNextFileDialog(path);
  form.cmdSave.Click();
  name_checks.push_back(LastAnswerCheckSeconds() * 1000);
  return (MonotonicSeconds() - LastAnswerTime()) * 1000;
}

double milliseconds_of(const std::function<void()>& work) {
  const double before = MonotonicSeconds();
  work();
  return (MonotonicSeconds() - before) * 1000;
}

void load_and_save(frmMain& form, const Run& run, const BareSaveOf& bare_save_of) {
  const std::filesystem::path folder = NewFolder("clickloom-bench-");
  for (std::size_t entries : {1000u, 10000u, 100000u}) {
    const auto lists = ActionLists(entries);
    const std::string bytes = action_list_file::Format(lists.texts, lists.codes);
    const std::string source = (folder / "source.cla").string();
    // The unnamed stream is closed at the end of this statement, so the whole file is written
    // before the first load.
    std::ofstream(source, std::ios::binary) << bytes;
    const std::string saved = (folder / "saved.cla").string();
    // Made once per size, outside the timed work. Without a maker it stays empty, and the walk
    // figures are neither taken nor printed.
    const BareSave bare_save = bare_save_of ? bare_save_of(lists) : BareSave{};
    std::vector<double> load, load_idle, save, read, write, name_checks, walk, walk_synced;
    for (int each = 0; each < run.runs(5); ++each) {
      const Loaded loaded = load_list(form, source);
      load.push_back(loaded.handler_ms);
      load_idle.push_back(loaded.idle_ms);
      // Saves the lists that the load just before put into the form.
      save.push_back(save_list(form, saved, name_checks));
      read.push_back(milliseconds_of([&] {
        std::ifstream in(source, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
      }));
      // The stream closes inside the timed call, so flushing its buffer counts too.
      write.push_back(milliseconds_of(
          [&] { std::ofstream(saved, std::ios::binary | std::ios::trunc) << bytes; }));
      if (bare_save) {
        walk.push_back(milliseconds_of([&] { bare_save(saved, false); }));
        walk_synced.push_back(milliseconds_of([&] { bare_save(saved, true); }));
      }
    }
    const std::string size = std::to_string(entries / 1000) + "k";
    run.print("load_list_" + size, "ms", load);
    run.print("load_list_" + size + "_idle", "ms", load_idle);
    run.print("load_list_" + size + "_read", "ms", read);
    run.print("save_list_" + size, "ms", save);
    run.print("save_list_" + size + "_write", "ms", write);
    if (bare_save) {
      run.print("save_list_" + size + "_walk", "ms", walk);
      run.print("save_list_" + size + "_walk_synced", "ms", walk_synced);
    }
    run.print("save_as_name_check_" + size, "ms", name_checks);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

void FillCodes(frmMain& form, const std::vector<std::string>& codes) {
  // The codes serve as display texts as well, which keeps the two lists equally long.
  form.ShowList(ActionList({.texts = codes, .codes = codes}));
  forms::DoEvents();  // the lists settled before anything is timed
}

void PrintProgramFigures(frmMain& form, const std::string& prefix, bool quick,
                         const BareSaveOf& bare_save_of) {
  const Run run{prefix, quick};
  playback_cpu(form, run);
  start_loop_largest_count(form, run);
  load_and_save(form, run, bare_save_of);
}

void PrintPlaybackFigures(frmMain& form, const std::string& prefix, bool quick) {
  playback_cpu(form, Run{prefix, quick});
}

void PrintListFileFigures(frmMain& form, const std::string& prefix, bool quick,
                          const BareSaveOf& bare_save_of) {
  load_and_save(form, Run{prefix, quick}, bare_save_of);
}

}  // namespace bench
