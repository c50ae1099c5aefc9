// CPU time on POSIX systems.
#include <time.h>

#include "bench/figures.hpp"

namespace bench {
namespace {

double seconds_of(clockid_t clock) {
  // Starts at zero, so a clock that cannot be read gives 0. A reading of 2 s and 500000000 ns
  // gives 2.5.
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

double ProcessCpuSeconds() { return seconds_of(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpuSeconds() { return seconds_of(CLOCK_THREAD_CPUTIME_ID); }

}  // namespace bench
