// The cursor and the mouse buttons through XTest, so that every X client
// takes the events as real input.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include "platform/desktop.hpp"
#include "platform/gtk/x11_screen_origin.hpp"

namespace desktop {
namespace {

Display* x_display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

struct ButtonEvent {
  std::uint32_t flag;
  unsigned int button;
  bool press;
};

// In the order Windows takes the bits of one call.
constexpr ButtonEvent kButtonEvents[] = {{MOUSEEVENTF_LEFTDOWN, Button1, true},
                                         {MOUSEEVENTF_LEFTUP, Button1, false},
                                         {MOUSEEVENTF_RIGHTDOWN, Button3, true},
                                         {MOUSEEVENTF_RIGHTUP, Button3, false}};

}  // namespace

std::int32_t SetCursorPos(std::int32_t x, std::int32_t y) {
  Display* display = x_display();
  const gtk_backend::PixelPoint root = gtk_backend::root_point_of(display, x, y);
  const Status sent =
      XTestFakeMotionEvent(display, DefaultScreen(display), root.x, root.y, CurrentTime);
  XFlush(display);
  return sent != 0 ? 1 : 0;
}

// Pure button events at the cursor's position: dx and dy move nothing.
void mouse_event(std::uint32_t flags, std::int32_t, std::int32_t, std::uint32_t, std::uintptr_t) {
  Display* display = x_display();
  for (const ButtonEvent& event : kButtonEvents) {
    if ((flags & event.flag) == 0) continue;
    XTestFakeButtonEvent(display, event.button, event.press ? True : False, CurrentTime);
    XFlush(display);
  }
}

std::int32_t GetCursorPos(POINT* point) {
  Display* display = x_display();
  Window root = 0;
  Window child = 0;
  int root_x = 0;
  int root_y = 0;
  int window_x = 0;
  int window_y = 0;
  unsigned int buttons = 0;
  const Bool on_screen = XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x,
                                       &root_y, &window_x, &window_y, &buttons);
  if (!on_screen) return 0;
  const gtk_backend::PixelPoint screen = gtk_backend::screen_point_of(display, root_x, root_y);
  point->x = screen.x;
  point->y = screen.y;
  return 1;
}

}  // namespace desktop
