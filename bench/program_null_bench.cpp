// The program's own figures on the headless backend, through the handlers
// that the buttons run: Load List and Save List of 1 k, 10 k and 100 k
// entries with real files, and Start Loop with the largest count over lists
// that play nothing. The references: the same bytes read or written plainly,
// and Start Loop with a count of 1.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/action_lists.hpp"
#include "clickloom/frm_main.hpp"
#include "platform/null/null_platform.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

// The main window on a fresh headless desktop.
std::unique_ptr<frmMain> main_window() {
  null_platform::reset();
  auto form = std::make_unique<frmMain>();
  form->Show();
  return form;
}

void fill(frmMain& form, const action_list_file::Lists& lists) { form.ShowList(ActionList(lists)); }

std::string file_bytes(benchmark::State& state) {
  const auto lists = bench::ActionLists(static_cast<std::size_t>(state.range(0)));
  return action_list_file::Format(lists.texts, lists.codes);
}

void LoadList(benchmark::State& state) {
  const tests::TempFolder folder;
  const std::string path = folder.file("list.cla", file_bytes(state));
  const auto form = main_window();
  for (auto _ : state) {
    null_platform::answer_file_dialog(path);
    form->cmdLoad.Click();
  }
}
BENCHMARK(LoadList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void LoadListReference(benchmark::State& state) {
  const tests::TempFolder folder;
  const std::string path = folder.file("list.cla", file_bytes(state));
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    benchmark::DoNotOptimize(content.str());
  }
}
BENCHMARK(LoadListReference)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void SaveList(benchmark::State& state) {
  const tests::TempFolder folder;
  const std::string path = folder.path() + "/list.cla";
  const auto form = main_window();
  fill(*form, bench::ActionLists(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    null_platform::answer_file_dialog(path);
    form->cmdSave.Click();
  }
}
BENCHMARK(SaveList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void SaveListReference(benchmark::State& state) {
  const tests::TempFolder folder;
  const std::string path = folder.path() + "/list.cla";
  const std::string bytes = file_bytes(state);
  for (auto _ : state) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}
BENCHMARK(SaveListReference)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Entries that play without a wait: display texts, empty and unknown codes,
// pauses of no seconds.
action_list_file::Lists unplayable_lists() {
  action_list_file::Lists lists;
  for (int i = 0; i < 25; ++i) {
    for (const char* code :
         {"< Left Click > at (120,45)", "", "99-0001-0001-000", "00-0000-0000-000"}) {
      lists.texts.push_back(code);
      lists.codes.push_back(code);
    }
  }
  return lists;
}

// Start Loop answered with the count of the benchmark's label, over an empty
// list (argument 0) or a hundred unplayable entries (argument 1).
void start_loop(benchmark::State& state, const char* count) {
  const auto form = main_window();
  if (state.range(0) == 1) fill(*form, unplayable_lists());
  for (auto _ : state) {
    null_platform::answer_input_box(count);
    form->cmdStart.Click();
  }
}
void StartLoopLargestCount(benchmark::State& state) { start_loop(state, "2147483647"); }
void StartLoopCountOfOne(benchmark::State& state) { start_loop(state, "1"); }
BENCHMARK(StartLoopLargestCount)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartLoopCountOfOne)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
