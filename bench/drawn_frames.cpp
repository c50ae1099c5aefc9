#include "bench/drawn_frames.hpp"

#include <sys/select.h>

#include <stdexcept>

#include "bench/figures.hpp"

namespace bench {

DrawnFrames::DrawnFrames(Display* display, Window window) : display_(display) {
  int error_base = 0;
  if (!XDamageQueryExtension(display, &event_base_, &error_base)) {
    throw std::runtime_error("the X server has no DAMAGE extension");
  }
  // Every rectangle of every request, with no acknowledgement to send back:
  // nothing the watcher does can merge two frames into one.
  damage_ = XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);
}

DrawnFrames::~DrawnFrames() {
  XDamageDestroy(display_, damage_);
  XSync(display_, False);
}

std::vector<double> DrawnFrames::Watch(double seconds) {
  std::vector<double> frames;
  const double deadline = MonotonicSeconds() + seconds;
  for (double now = MonotonicSeconds(); now < deadline; now = MonotonicSeconds()) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != event_base_ + XDamageNotify) continue;
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      if (damage.damage != damage_) continue;
      // The server's clock counts whole milliseconds: a frame is damage
      // that follows the last by more than one.
      if (damage.timestamp > last_damage_ + 1) frames.push_back(now);
      last_damage_ = damage.timestamp;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(ConnectionNumber(display_), &readable);
    const double left = deadline - now;
    timeval wait{static_cast<time_t>(left),
                 static_cast<suseconds_t>((left - static_cast<time_t>(left)) * 1e6)};
    select(ConnectionNumber(display_) + 1, &readable, nullptr, nullptr, &wait);
  }
  return frames;
}

}  // namespace bench
