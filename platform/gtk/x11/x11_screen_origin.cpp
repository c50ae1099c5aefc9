#include "platform/gtk/x11/x11_screen_origin.hpp"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <limits>

#include "platform/gtk/session/linux_session.hpp"

namespace gtk_backend {
namespace {

ScreenOriginCache& cache() { return session().screen_origin; }

// RandR 1.5 monitors: the primary one, or the first when none is primary.
bool randr_monitor_origin(Display* display, PixelPoint* origin) {
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  if (monitors == nullptr) return false;
  const XRRMonitorInfo* chosen = count > 0 ? &monitors[0] : nullptr;
  for (int i = 0; i < count; ++i) {
    if (monitors[i].primary) chosen = &monitors[i];
  }
  if (chosen != nullptr) *origin = {chosen->x, chosen->y};
  XRRFreeMonitors(monitors);
  return chosen != nullptr;
}

bool xinerama_origin(Display* display, PixelPoint* origin) {
  int event_base = 0;
  int error_base = 0;
  if (!XineramaQueryExtension(display, &event_base, &error_base) || !XineramaIsActive(display)) {
    return false;
  }
  int count = 0;
  XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
  if (screens == nullptr) return false;
  if (count > 0) *origin = {screens[0].x_org, screens[0].y_org};
  XFree(screens);
  return count > 0;
}

int saturated(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

PixelPoint ask_the_server(Display* display) {
  PixelPoint origin;
  if (cache().has_monitors && randr_monitor_origin(display, &origin)) return origin;
  if (xinerama_origin(display, &origin)) return origin;
  return {};
}

// Any RandR event on the root (a monitor added, moved, made primary) makes
// the next call ask again.
GdkFilterReturn on_root_event(GdkXEvent* native_event, GdkEvent*, gpointer) {
  auto* event = static_cast<XEvent*>(native_event);
  const int randr_event = event->type - cache().randr_event_base;
  if (randr_event == RRScreenChangeNotify || randr_event == RRNotify) {
    XRRUpdateConfiguration(event);
    cache().known = false;
  }
  return GDK_FILTER_CONTINUE;
}

// Selects the RandR events on the root, a superset of those GDK selects
// there for itself (a client's selection replaces its earlier one). A server
// older than RandR 1.2 knows only the screen's change; one older than 1.5
// has no monitors to ask for (the request would end the program).
bool watch_layout_changes(Display* display) {
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XRRQueryExtension(display, &cache().randr_event_base, &error_base) ||
      !XRRQueryVersion(display, &major, &minor)) {
    return false;
  }
  const auto at_least = [&](int wanted_minor) {
    return major > 1 || (major == 1 && minor >= wanted_minor);
  };
  cache().has_monitors = at_least(5);
  int mask = RRScreenChangeNotifyMask;
  if (at_least(2)) {
    mask |= RRCrtcChangeNotifyMask | RROutputChangeNotifyMask | RROutputPropertyNotifyMask;
  }
  XRRSelectInput(display, DefaultRootWindow(display), mask);
  gdk_window_add_filter(gdk_get_default_root_window(), on_root_event, nullptr);
  return true;
}

}  // namespace

PixelPoint screen_origin(Display* display) {
  ScreenOriginCache& origin = cache();
  if (!origin.known) {
    if (!origin.watching) origin.watching = watch_layout_changes(display);
    const PixelPoint asked = ask_the_server(display);
    origin.x = asked.x;
    origin.y = asked.y;
    origin.known = true;
  }
  return {origin.x, origin.y};
}

PixelPoint root_point_of(Display* display, std::int32_t x, std::int32_t y) {
  const PixelPoint origin = screen_origin(display);
  return {saturated(std::int64_t{x} + origin.x), saturated(std::int64_t{y} + origin.y)};
}

PixelPoint screen_point_of(Display* display, int root_x, int root_y) {
  const PixelPoint origin = screen_origin(display);
  return {saturated(std::int64_t{root_x} - origin.x), saturated(std::int64_t{root_y} - origin.y)};
}

PixelPoint window_place_of(int x, int y) {
  GdkDisplay* display = gdk_display_get_default();
  if (!GDK_IS_X11_DISPLAY(display)) return {x, y};  // no root window to count on
  const PixelPoint origin = screen_origin(gdk_x11_display_get_xdisplay(display));
  const int scale = gdk_window_get_scale_factor(gdk_get_default_root_window());
  return {origin.x / scale + x, origin.y / scale + y};
}

}  // namespace gtk_backend
