// An X server with monitors: Xorg on its dummy video driver, whose outputs
// (DUMMY0 to DUMMY15) xrandr lays out as RandR 1.5 monitors, a primary one
// among them. Xvfb cannot declare monitors, so the stories of monitor
// layouts run here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"

namespace tests {

// Every monitor of a layout has this mode.
inline constexpr int kMonitorWidth = 1280;
inline constexpr int kMonitorHeight = 1024;

struct Monitor {
  int x = 0;  // its top left corner on the root window
  int y = 0;
  bool primary = false;
};

struct XorgServer {
  std::unique_ptr<ChildProcess> process;
  std::string display;  // ":N"; empty when Xorg did not start
  std::string failure;  // why it did not
};

// The display number that an X server started with -displayfd writes to
// `fd` once it accepts connections; empty when it ended or took over 10 s.
std::string read_display_number(int fd);

// Starts Xorg with a configuration of its own in `folder` (its log goes
// there too), on a display number that it picks free, with one 1280x1024
// monitor. Needs root, as Xorg does without a seat.
XorgServer start_xorg_with_monitors(const std::string& folder, int dpi);

// Lays out the display's monitors: DUMMY0 first, then DUMMY1 and on, each
// 1280x1024 at its place; outputs past them are turned off, and with none
// marked primary, none is. The root window takes the size that holds them
// all.
void arrange_monitors(const std::string& display, const std::vector<Monitor>& monitors);

}  // namespace tests
