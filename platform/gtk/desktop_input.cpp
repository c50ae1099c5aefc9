// The cursor and the mouse buttons through XTest, so that every X client
// takes the events as real input.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/desktop.hpp"
#include "platform/gtk/pointer_path.hpp"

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

// On a Wayland session the clicks go through the remote-desktop portal,
// opened at the first click (until the click-path chooser replaces this).
gtk_backend::PointerPath* wayland_path() {
  static bool opened = false;
  static std::unique_ptr<gtk_backend::PointerPath> path;
  if (!opened) {
    opened = true;
    std::string why_not;
    path = gtk_backend::OpenRemoteDesktopPortal(why_not);
    if (path == nullptr) std::fprintf(stderr, "clickloom: no clicks: %s\n", why_not.c_str());
  }
  return path.get();
}

// The X display is a Wayland compositor's Xwayland (not an X server of its
// own started from a Wayland desktop, such as the tests' Xvfb): Xwayland
// names its outputs XWAYLAND0, XWAYLAND1, ...
bool on_wayland() {
  static const bool xwayland = [] {
    GdkMonitor* monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
    const char* name = monitor != nullptr ? gdk_monitor_get_model(monitor) : nullptr;
    return name != nullptr && std::string_view(name).starts_with("XWAYLAND");
  }();
  return xwayland;
}

}  // namespace

std::int32_t SetCursorPos(std::int32_t x, std::int32_t y) {
  if (on_wayland()) {
    gtk_backend::PointerPath* path = wayland_path();
    if (path != nullptr) path->MoveTo(x, y);
    return path != nullptr ? 1 : 0;
  }
  Display* display = x_display();
  const Status sent = XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XFlush(display);
  return sent != 0 ? 1 : 0;
}

// Pure button events at the cursor's position: dx and dy move nothing.
void mouse_event(std::uint32_t flags, std::int32_t, std::int32_t, std::uint32_t, std::uintptr_t) {
  if (on_wayland()) {
    gtk_backend::PointerPath* path = wayland_path();
    for (const ButtonEvent& event : kButtonEvents)
      if (path != nullptr && (flags & event.flag) != 0)
        path->Button(event.button == Button1 ? 1 : 3, event.press);
    return;
  }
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
  point->x = root_x;
  point->y = root_y;
  return 1;
}

}  // namespace desktop
