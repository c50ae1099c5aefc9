// What reaches the screen, as the X server sees it: the frames drawn into a
// window, counted from the damage that each drawing request reports. The
// requests of one frame come within a millisecond of each other; frames
// are at least a few milliseconds apart.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <vector>

namespace bench {

class DrawnFrames {
 public:
  // Watches `window` through `display`, whose other events are dropped while
  // it watches. Throws when the server has no damage extension.
  DrawnFrames(Display* display, Window window);
  ~DrawnFrames();
  DrawnFrames(const DrawnFrames&) = delete;
  DrawnFrames& operator=(const DrawnFrames&) = delete;

  // Collects for `seconds` and gives the monotonic seconds at which each
  // frame drawn meanwhile began, as they arrived.
  std::vector<double> Watch(double seconds);

 private:
  Display* display_;
  Damage damage_;
  int event_base_ = 0;
  Time last_damage_ = 0;
};

}  // namespace bench
