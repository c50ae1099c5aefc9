// A private X display for one test: Xvfb on a free display number, and
// openbox on it when the test needs a window manager. The test's own
// environment points at it, so every program the test starts uses it.
// A test of monitor layouts asks for Xorg's dummy driver instead, which may
// be unable to start: started() then says so, and failure() why.
#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.hpp"

namespace tests {

class XSession {
 public:
  struct Options {
    bool window_manager = false;
    bool monitors = false;  // Xorg with monitors that arrange_monitors lays out
  };
  explicit XSession(Options options);
  ~XSession();  // stops the window manager and the server
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  const std::string& display() const { return display_; }
  bool started() const { return !display_.empty(); }
  const std::string& failure() const { return failure_; }
  // The screen's resolution: 96 dots per inch, 15 twips to a pixel.
  static constexpr int kDpi = 96;

 private:
  std::string settings_folder_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> window_manager_;
  std::string display_;
  std::string failure_;
};

}  // namespace tests
