// Runs bench_click_watcher beside a measured run and reads what it saw.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <vector>

namespace bench {

class ClickWatcher {
 public:
  // Starts the watcher from this program's own folder and waits until it records.
  ClickWatcher();
  ~ClickWatcher();
  ClickWatcher(const ClickWatcher&) = delete;
  ClickWatcher& operator=(const ClickWatcher&) = delete;

  // Stops the watcher; for each button press it saw, the milliseconds from
  // the last pointer move before it, by the X server's clock.
  std::vector<double> MoveToPressMilliseconds();

 private:
  void stop();
  pid_t pid_ = -1;
  std::FILE* output_ = nullptr;
};

}  // namespace bench
