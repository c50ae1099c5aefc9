// The floor for Posiscope's cost: the pointer's position shown with Xlib
// alone, two numbers drawn with the server's font on a 10 ms timer when the
// position changed. It opens where Posiscope does, at the same size.
#include <X11/Xlib.h>
#include <sys/select.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void draw(Display* display, Window window, GC gc, int x, int y) {
  XClearWindow(display, window);
  for (const auto& [text, top] :
       {std::pair{std::to_string(x), 30}, std::pair{std::to_string(y), 54}}) {
    XDrawString(display, window, gc, 40, top, text.c_str(), static_cast<int>(text.size()));
  }
  // Sends the requests now; otherwise they could sit in Xlib's buffer until a later call flushes
  // it.
  XFlush(display);
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 156, 144, 130, 89, 0,
                          BlackPixel(display, screen), WhitePixel(display, screen));
  // Selected before the window is mapped, so that the first Expose, which brings the first
  // drawing, is not missed.
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  const GC gc = DefaultGC(display, screen);
  int shown_x = 0, shown_y = 0;
  auto next_tick = Clock::now() + std::chrono::milliseconds(10);
  while (true) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      // A count above 0 means more Expose events of the same series follow; the last one redraws
      // everything once.
      if (event.type == Expose && event.xexpose.count == 0)
        draw(display, window, gc, shown_x, shown_y);
    }
    const auto left = next_tick - Clock::now();
    if (left > Clock::duration::zero()) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(ConnectionNumber(display), &readable);
      const auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
      timeval wait{us / 1000000, us % 1000000};
      select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &wait);
      // An event or the timeout may have ended the wait, so events are drained and the time
      // checked again before the pointer is asked for.
      continue;
    }
    // Counted from the due time, not from now, so delays do not add up. Due at 100 ms but reached
    // at 125, the ticks for 110 and 120 follow without waiting, and the next wait is for 130.
    next_tick += std::chrono::milliseconds(10);
    Window root = 0, child = 0;
    int x = 0, y = 0, window_x = 0, window_y = 0;
    unsigned int buttons = 0;
    XQueryPointer(display, RootWindow(display, screen), &root, &child, &x, &y, &window_x, &window_y,
                  &buttons);
    if (x != shown_x || y != shown_y) {
      shown_x = x;
      shown_y = y;
      draw(display, window, gc, x, y);
    }
  }
}
