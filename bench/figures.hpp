// The samples of one measured figure, printed as one JSON line on standard
// output for scripts/bench to gather:
//   {"figure": "pause_cpu", "unit": "%", "samples": [0.02, 0.03, 0.02]}
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

void PrintFigure(const std::string& figure, const std::string& unit,
                 const std::vector<double>& samples);

// The last word of a benchmark program that printed all its figures: the
// line "PROGRAM: every figure printed" on standard error, and the status to
// end with (0). Under Wine a process also ends with status 0, and without a
// word, when its Wine server goes away, so bench/wine_bench.sh takes a run
// as whole only with this line.
int EveryFigurePrinted(const char* program);

// Seconds of CPU that this process (or this thread) has used so far.
double ProcessCpuSeconds();
double ThreadCpuSeconds();
// Seconds on the monotonic clock.
double MonotonicSeconds();

// A new folder for a run's files, in the system's temporary folder, its
// name `prefix` and a random number.
std::filesystem::path NewFolder(const std::string& prefix);

}  // namespace bench
