// How many times the event pump ran (forms::DoEvents or forms::WaitEvents)
// since the benchmark started: a pause's wake-ups. The program keeps no such
// count; the benchmarks' link puts a counter in front of the two calls.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t PumpRuns();

}  // namespace bench
