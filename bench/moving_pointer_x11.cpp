// bench_moving_pointer Y: moves the pointer a pixel a millisecond along a line
// at height Y until it is ended, through XTest, as a device's motion reaches
// the X server.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <cstdlib>

#include "bench/pointer_mover.hpp"

int main(int argc, char** argv) {
  const int y = argc > 1 ? std::atoi(argv[1]) : 100;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  bench::PointerMover mover(
      [display](int x, int at) {
        XTestFakeMotionEvent(display, DefaultScreen(display), x, at, CurrentTime);
        XFlush(display);
      },
      y);
  for (;;) pause();
}
