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

// Seconds of CPU that this process (or this thread) has used so far.
double ProcessCpuSeconds();
double ThreadCpuSeconds();
// Seconds on the monotonic clock.
double MonotonicSeconds();

// A new folder for a run's files, in the system's temporary folder, its
// name `prefix` and a random number.
std::filesystem::path NewFolder(const std::string& prefix);

}  // namespace bench
