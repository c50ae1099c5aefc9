// The figures of waiting and clicking that every backend gives, each with
// its reference: CPU share of a pause against a wait that spins, as a plain
// reading of Delay does, and lateness of a wait's end against the system's
// own sleep. Figure names start with `prefix`, which tells backends apart.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop.hpp"

namespace bench {

// Percent of one core that `work` used, by process CPU time over wall time.
double CpuShareOf(const std::function<void()>& work);

// Delay's algorithm with the event pump run over and over between clock
// readings, never blocking.
void SpinningDelay(float seconds);

// Sixty screen points at the bottom right, away from the program's window.
std::vector<desktop::POINT> ClickPoints();
// The reference of a playback: each point clicked after a spinning settle.
void SpinningClicks(const std::vector<desktop::POINT>& points);

// pause_cpu, pause_cpu_spinning and pause_wakeups, over 10 s pauses (1 s
// when quick).
void PrintPauseFigures(const std::string& prefix, bool quick);
// lateness_<length> and lateness_<length>_sleep for waits of 0.2, 1 and 5 s,
// and clock_quantum, the step of the clock's single-precision reading now.
void PrintLatenessFigures(const std::string& prefix, bool quick);

}  // namespace bench
