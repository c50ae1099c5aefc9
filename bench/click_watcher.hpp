// Watches the desktop's pointer beside a measured run: when the pointer
// moved and when a button went down, seen from outside the program's own
// code (an X RECORD client on X11, a low-level mouse hook on Windows).
#pragma once

#include <memory>
#include <vector>

namespace bench {

class ClickWatcher {
 public:
  // Starts watching and returns once the watcher records.
  ClickWatcher();
  ~ClickWatcher();
  ClickWatcher(const ClickWatcher&) = delete;
  ClickWatcher& operator=(const ClickWatcher&) = delete;

  // Stops watching; for each button press seen, the milliseconds from the
  // last pointer move before it.
  std::vector<double> MoveToPressMilliseconds();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace bench
