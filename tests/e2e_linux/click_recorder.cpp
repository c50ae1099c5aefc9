// A separate X client that sees the clicks as any program would: it opens a
// window over a band of the screen and prints every pointer event that the
// window receives, one line each, flushed at once:
//   ready
//   motion <root x> <root y> <server time, ms>
//   press <button> <root x> <root y> <server time, ms>
//   release <button> <root x> <root y> <server time, ms>
// Usage: click_recorder <x> <y> <width> <height>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s x y width height\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: no X display\n", argv[0]);
    return 1;
  }
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;  // placed exactly, never managed or moved
  attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
  attributes.event_mask =
      ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
  const Window window =
      XCreateWindow(display, DefaultRootWindow(display), std::atoi(argv[1]), std::atoi(argv[2]),
                    static_cast<unsigned>(std::atoi(argv[3])),
                    static_cast<unsigned>(std::atoi(argv[4])), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XLowerWindow(display, window);
  XMapWindow(display, window);

  XEvent event;
  while (XNextEvent(display, &event) == 0) {
    switch (event.type) {
      case MapNotify:
        std::printf("ready\n");
        break;
      case MotionNotify:
        std::printf("motion %d %d %lu\n", event.xmotion.x_root, event.xmotion.y_root,
                    event.xmotion.time);
        break;
      case ButtonPress:
      case ButtonRelease:
        std::printf("%s %u %d %d %lu\n", event.type == ButtonPress ? "press" : "release",
                    event.xbutton.button, event.xbutton.x_root, event.xbutton.y_root,
                    event.xbutton.time);
        break;
      default:
        continue;
    }
    std::fflush(stdout);
  }
  return 0;
}
