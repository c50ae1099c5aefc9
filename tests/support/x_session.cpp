/*
 * Brings up a private X display and tears it down again. The constructor's order matters: the
 * server reports its display number through a pipe, the number goes into DISPLAY, and then the
 * window manager starts, which finds the display through that variable. The environment belongs to
 * the whole test process, so programs started later inherit it as well.
 */
#include "tests/support/x_session.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace tests {
namespace {

// Reads the display number that Xvfb writes once it accepts connections.
std::string read_display_number(int fd) {
  std::string number;
  char c = 0;
  while (true) {
    pollfd ready{fd, POLLIN, 0};
    // The 10 seconds count anew for each byte. A read of 0 bytes means that the pipe's write end
    // is closed, as when Xvfb ended early.
    if (poll(&ready, 1, 10000) <= 0 || read(fd, &c, 1) != 1) {
      throw std::runtime_error("Xvfb did not start");
    }
    if (c == '\n') return number;
    number += c;
  }
}

// Asks over a short connection of its own, so it can be called again and again while the window
// manager starts. A display that cannot be opened counts as having none.
bool has_window_manager(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                     &format, &count, &after, &data);
  // The root window carries this property, one window id, once a window manager that follows the
  // EWMH convention has taken over; `count` stays 0 when it is missing.
  const bool present = count == 1;
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return present;
}

}  // namespace

XSession::XSession(Options options) {
  std::string pattern = (std::filesystem::temp_directory_path() / "clickloom-x-XXXXXX").string();
  settings_folder_ = mkdtemp(pattern.data());

  int display_pipe[2];
  if (pipe(display_pipe) != 0) throw std::runtime_error("cannot make a pipe");
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(display_pipe[1]), "-screen",
                               "0", "1024x768x24", "-dpi", std::to_string(kDpi), "-nolisten", "tcp",
                               "-noreset"},
      ProcessOptions{.output_path = {}, .quiet = true, .keep_fd = display_pipe[1]});
  // The server holds its own copy of the write end. With ours left open, the read below would not
  // see the end of the pipe if Xvfb died, and would wait out its timeout.
  close(display_pipe[1]);
  display_ = ":" + read_display_number(display_pipe[0]);
  close(display_pipe[0]);

  // The programs see this display and nothing of the user's desktop.
  setenv("DISPLAY", display_.c_str(), 1);
  setenv("GSETTINGS_BACKEND", "memory", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  setenv("XDG_CONFIG_HOME", settings_folder_.c_str(), 1);
  setenv("XDG_DATA_HOME", settings_folder_.c_str(), 1);
  setenv("XDG_CACHE_HOME", settings_folder_.c_str(), 1);
  // An X11 session, also when the tests are run from a Wayland desktop.
  unsetenv("WAYLAND_DISPLAY");
  setenv("XDG_SESSION_TYPE", "x11", 1);

  if (options.window_manager) {
    window_manager_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"openbox"},
        ProcessOptions{.output_path = {}, .quiet = true, .keep_fd = -1});
    // Up to 500 rounds of 10 ms, about 5 seconds. Without the wait, a test could open windows
    // before anything manages them.
    for (int i = 0; i < 500 && !has_window_manager(display_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!has_window_manager(display_)) throw std::runtime_error("openbox did not start");
  }
}

XSession::~XSession() {
  // The window manager is a client of the server, so it goes first; the settings folder goes last,
  // when neither can write to it any more.
  window_manager_.reset();
  server_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(settings_folder_, ignored);
}

}  // namespace tests
