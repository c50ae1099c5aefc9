#include "bench/figures.hpp"

#include <time.h>

#include <cstdio>

namespace bench {
namespace {

double seconds_of(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

void PrintFigure(const std::string& figure, const std::string& unit,
                 const std::vector<double>& samples) {
  std::printf("{\"figure\": \"%s\", \"unit\": \"%s\", \"samples\": [", figure.c_str(),
              unit.c_str());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    std::printf("%s%.9g", i == 0 ? "" : ", ", samples[i]);
  }
  std::printf("]}\n");
  std::fflush(stdout);
}

double ProcessCpuSeconds() { return seconds_of(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpuSeconds() { return seconds_of(CLOCK_THREAD_CPUTIME_ID); }
double MonotonicSeconds() { return seconds_of(CLOCK_MONOTONIC); }

}  // namespace bench
