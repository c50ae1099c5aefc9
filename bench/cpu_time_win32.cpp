// CPU time on Windows: user and kernel time together.
#include <windows.h>

#include "bench/figures.hpp"

namespace bench {
namespace {

double seconds_of(const FILETIME& kernel, const FILETIME& user) {
  const auto ticks = [](const FILETIME& time) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 bits is
    // undefined. A total of 25000000 ticks gives 2.5 seconds.
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;  // 100 ns units
}

}  // namespace

double ProcessCpuSeconds() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  return seconds_of(kernel, user);
}

double ThreadCpuSeconds() {
  FILETIME created, ended, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
  return seconds_of(kernel, user);
}

}  // namespace bench
