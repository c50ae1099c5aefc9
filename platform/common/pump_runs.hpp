// What tests and benchmarks read of the event pump, beside forms.hpp: the
// programs themselves never need it.
#pragma once

#include <cstdint>

namespace forms {

// How many times DoEvents or WaitEvents ran since the program started. A
// caller that sees it unchanged knows that no handler ran in between.
std::uint64_t PumpRuns();

}  // namespace forms
