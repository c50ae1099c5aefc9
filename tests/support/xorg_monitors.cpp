/*
 * Runs Xorg on the dummy driver and lays out its outputs through xrandr. What the machine may
 * lack, such as root rights, the driver or a server that comes up, is reported in `failure` with
 * an empty `display`, so that a caller can tell it from a broken test; a pipe that cannot be made
 * throws. The start gives each further output the shared mode, which arrange_monitors then relies
 * on.
 */
#include "tests/support/xorg_monitors.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace tests {
namespace {

constexpr int kOutputs = 3;  // the most that a layout here uses

std::string output_name(int index) { return "DUMMY" + std::to_string(index); }

std::string monitor_mode() {
  return std::to_string(kMonitorWidth) + "x" + std::to_string(kMonitorHeight);
}

// A missing file gives an empty text.
std::string last_lines(const std::string& path, std::size_t count) {
  std::ifstream log(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  std::string tail;
  // The sizes are unsigned, so a short log must not reach the subtraction: 40 lines with a count
  // of 15 start at index 25, while 4 lines start at 0.
  for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) {
    tail += lines[i] + "\n";
  }
  return tail;
}

}  // namespace

std::string read_display_number(int fd) {
  std::string number;
  char c = 0;
  while (true) {
    pollfd ready{fd, POLLIN, 0};
    // Each byte may take 10 seconds. A timeout, a closed pipe and a failed read all drop the
    // digits read so far and give the empty text.
    if (poll(&ready, 1, 10000) <= 0 || read(fd, &c, 1) != 1) return {};
    if (c == '\n') return number;
    number += c;
  }
}

XorgServer start_xorg_with_monitors(const std::string& folder, int dpi) {
  XorgServer server;
  if (geteuid() != 0) {
    server.failure = "Xorg with the dummy driver needs root here";
    return server;
  }
  if (access("/usr/lib/xorg/modules/drivers/dummy_drv.so", R_OK) != 0) {
    server.failure = "no Xorg dummy driver (package xserver-xorg-video-dummy)";
    return server;
  }
  const std::string config = CLICKLOOM_XORG_CONFIG;
  const std::string log = folder + "/xorg.log";
  int display_pipe[2];
  if (pipe(display_pipe) != 0) throw std::runtime_error("cannot make a pipe");
  // A config folder of its own, holding no snippets, keeps the system's
  // out. Several of these servers share one virtual terminal and never
  // switch it.
  server.process = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xorg", "-displayfd", std::to_string(display_pipe[1]), "-config",
                               config, "-configdir", folder, "-logfile", log, "-dpi",
                               std::to_string(dpi), "-nolisten", "tcp", "-noreset", "-novtswitch",
                               "-sharevts", "vt20"},
      ProcessOptions{.output_path = {}, .quiet = true, .keep_fd = display_pipe[1]});
  // Leaves the server as the holder of the write end, so that its early end closes the pipe and
  // the read returns at once.
  close(display_pipe[1]);
  const std::string number = read_display_number(display_pipe[0]);
  close(display_pipe[0]);
  if (number.empty()) {
    // Stops a server that hangs before its log is read, so the lines quoted are its last.
    server.process.reset();
    server.failure = "Xorg did not start; the end of its log:\n" + last_lines(log, 15);
    return server;
  }
  server.display = ":" + number;
  // DUMMY0 has the configured mode; the others get it once, here.
  for (int i = 1; i < kOutputs; ++i) {
    // xrandr refuses a mode that an output does not list, so arrange_monitors could not switch on
    // DUMMY1 or DUMMY2 without this.
    run_and_read(
        {"xrandr", "-display", server.display, "--addmode", output_name(i), monitor_mode()});
  }
  return server;
}

// Builds one xrandr command for the whole layout. Two monitors at (0, 0), primary, and (1280, 0)
// give DUMMY0 at 0x0 with --primary, DUMMY1 at 1280x0, and DUMMY2 --off.
void arrange_monitors(const std::string& display, const std::vector<Monitor>& monitors) {
  const std::string mode = monitor_mode();
  std::vector<std::string> command{"xrandr", "-display", display};
  for (int i = 0; i < kOutputs; ++i) {
    command.insert(command.end(), {"--output", output_name(i)});
    // Outputs without a monitor are named too, since xrandr would otherwise leave them as an
    // earlier layout set them. Monitors past the third are ignored.
    if (i >= static_cast<int>(monitors.size())) {
      command.emplace_back("--off");
      continue;
    }
    const Monitor& monitor = monitors[i];
    command.insert(command.end(), {"--mode", mode, "--pos",
                                   std::to_string(monitor.x) + "x" + std::to_string(monitor.y)});
    if (monitor.primary) command.emplace_back("--primary");
  }
  // True for an empty list as well. The flag clears a primary output left from an earlier layout.
  if (std::none_of(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; })) {
    command.emplace_back("--noprimary");
  }
  run_and_read(command);
}

}  // namespace tests
