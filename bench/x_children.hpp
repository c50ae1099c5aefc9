// Programs started and watched from outside, as X clients of their own: the
// start of a command line, and the first window that it maps.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

// The words of a command line split at blanks.
std::vector<std::string> WordsOf(const std::string& command);

// Starts a program (its path, then its arguments) and gives its process id.
pid_t StartProgram(const std::vector<std::string>& words);

// Ends a program started by StartProgram and reaps it.
void EndProgram(pid_t pid);

// Waits for a program started by StartProgram to end by itself and gives
// the CPU seconds that it used, user and system.
double CpuSecondsToItsEnd(pid_t pid);

// Waits up to `seconds` for a window to be mapped on the screen and gives
// it, or None. `display` must select SubstructureNotifyMask on its root.
Window WaitForMappedWindow(Display* display, double seconds);

}  // namespace bench
