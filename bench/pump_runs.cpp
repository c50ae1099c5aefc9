// The linker's --wrap (bench/CMakeLists.txt) sends every call of the two
// pump functions to the __wrap_ definitions here, which count it and call
// the program's own (__real_). The names are the functions' mangled ones:
// forms::DoEvents() and forms::WaitEvents(double).
#include "bench/pump_runs.hpp"

#include <atomic>

namespace {
std::atomic<std::uint64_t> pump_runs{0};
}

extern "C" {
void __real__ZN5forms8DoEventsEv();
void __real__ZN5forms10WaitEventsEd(double max_seconds);

void __wrap__ZN5forms8DoEventsEv() {
  ++pump_runs;
  __real__ZN5forms8DoEventsEv();
}

void __wrap__ZN5forms10WaitEventsEd(double max_seconds) {
  ++pump_runs;
  __real__ZN5forms10WaitEventsEd(max_seconds);
}
}

std::uint64_t bench::PumpRuns() { return pump_runs; }
