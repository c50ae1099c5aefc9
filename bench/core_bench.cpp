// The portable code one call at a time: composing and decoding an action
// code, reading and writing an action list file's bytes. Each has a
// reference beside it, the plain string work of the same size, so that the
// ratio says what the program's rules cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/action_lists.hpp"
#include "clickloom/core/action_list_file.hpp"
#include "clickloom/core/action_record.hpp"

namespace {

using namespace action_record;

void Compose(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComposeAction(kPauseEntry, "120", "45", "5"));
  }
}
BENCHMARK(Compose);

// The same four texts joined by hyphens, and the text built beside them.
void ComposeReference(benchmark::State& state) {
  for (auto _ : state) {
    ComposedAction action;
    action.code = std::string(kPauseCode) + "-" + "0120" + "-" + "0045" + "-" + "005";
    action.text = std::string(kPauseEntry) + " for 005 seconds " + " at (120,45)";
    benchmark::DoNotOptimize(action);
  }
}
BENCHMARK(ComposeReference);

void Decode(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DecodeAction("10-0120-0045-000"));
}
BENCHMARK(Decode);

// The three fields read by the C library at fixed byte offsets.
void DecodeReference(benchmark::State& state) {
  const char* code = "10-0120-0045-000";
  for (auto _ : state) {
    DecodedAction action;
    action.kind.assign(code, 2);
    action.x =
        static_cast<std::int32_t>(std::strtol(std::string(code + 3, 4).c_str(), nullptr, 10));
    action.y =
        static_cast<std::int32_t>(std::strtol(std::string(code + 8, 4).c_str(), nullptr, 10));
    action.seconds = static_cast<std::int16_t>(std::strtol(code + 13, nullptr, 10));
    benchmark::DoNotOptimize(action);
  }
}
BENCHMARK(DecodeReference);

void Read(benchmark::State& state) {
  const auto lists = bench::ActionLists(static_cast<std::size_t>(state.range(0)));
  const std::string bytes = action_list_file::Format(lists.texts, lists.codes);
  for (auto _ : state) benchmark::DoNotOptimize(action_list_file::Parse(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(Read)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same bytes cut at every line end into strings.
void ReadReference(benchmark::State& state) {
  const auto lists = bench::ActionLists(static_cast<std::size_t>(state.range(0)));
  const std::string bytes = action_list_file::Format(lists.texts, lists.codes);
  for (auto _ : state) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos;
         at = end + 2) {
      lines.emplace_back(bytes, at, end - at);
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(ReadReference)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void Write(benchmark::State& state) {
  const auto lists = bench::ActionLists(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(action_list_file::Format(lists.texts, lists.codes));
}
BENCHMARK(Write)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same entries appended to one string with a line end after each.
void WriteReference(benchmark::State& state) {
  const auto lists = bench::ActionLists(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string out;
    for (const auto* list : {&lists.texts, &lists.codes}) {
      for (const std::string& entry : *list) (out += entry) += "\r\n";
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(WriteReference)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
