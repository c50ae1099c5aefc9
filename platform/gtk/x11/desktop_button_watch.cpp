// The desktop's button presses seen through XInput 2 raw events on the root
// window: the server copies each press to us whichever window it goes to,
// grabs included, and takes nothing from that window. The point is the
// pointer's at the press, read as GetCursorPos reads it; it is on one of our
// windows when the root's child under it holds one of our top-levels: the
// window itself, or the window manager's frame round it, title bar and all.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>

#include <utility>

#include "platform/desktop.hpp"
#include "platform/gtk/session/linux_session.hpp"
#include "platform/gtk/wayland/wayland_click_watch.hpp"

namespace desktop {
namespace {

gtk_backend::ButtonPressWatch& watch() { return gtk_backend::session().button_watch; }

Display* x_display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

// The root's child that holds `window`: the window itself when it is one, else
// the frame that a window manager put it in; 0 when it is gone.
Window child_of_root_holding(Display* display, Window window) {
  const Window root = DefaultRootWindow(display);
  while (window != 0) {
    Window window_root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &window_root, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
  return 0;
}

// Our own top-levels only: GDK also knows other programs' windows (one that
// asked for our selection, for example), as foreign windows.
bool own_window_under_pointer() {
  Display* display = x_display();
  Window root = 0;
  Window child = 0;
  int root_x = 0;
  int root_y = 0;
  int x = 0;
  int y = 0;
  unsigned int buttons = 0;
  if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x, &root_y, &x, &y,
                    &buttons) == 0 ||
      child == 0) {
    return false;
  }
  GdkDisplay* gdk_display = gdk_display_get_default();
  GList* toplevels = gdk_screen_get_toplevel_windows(gdk_display_get_default_screen(gdk_display));
  bool own = false;
  // A window may vanish meanwhile: its query fails, and its error is ours.
  gdk_x11_display_error_trap_push(gdk_display);
  for (GList* each = toplevels; each != nullptr && !own; each = each->next) {
    auto* window = static_cast<GdkWindow*>(each->data);
    own = gdk_window_get_window_type(window) != GDK_WINDOW_FOREIGN &&
          child_of_root_holding(display, gdk_x11_window_get_xid(window)) == child;
  }
  gdk_x11_display_error_trap_pop_ignored(gdk_display);
  g_list_free(toplevels);
  return own;
}

// GDK fetches a generic event's data before its filters run.
GdkFilterReturn on_any_event(GdkXEvent* native, GdkEvent*, gpointer) {
  auto* event = static_cast<XEvent*>(native);
  const XGenericEventCookie& cookie = event->xcookie;
  if (event->type != GenericEvent || cookie.extension != watch().xi_opcode ||
      cookie.evtype != XI_RawButtonPress || cookie.data == nullptr) {
    return GDK_FILTER_CONTINUE;
  }
  const int button = static_cast<const XIRawEvent*>(cookie.data)->detail;
  if ((button == Button1 || button == Button3) && watch().on_press) {
    MouseButtonPress press;
    press.button =
        button == Button1 ? MouseButtonPress::Button::Left : MouseButtonPress::Button::Right;
    GetCursorPos(&press.point);
    press.on_own_window = own_window_under_pointer();
    const std::function<void(const MouseButtonPress&)> on_press = watch().on_press;  // it may stop
    on_press(press);
  }
  return GDK_FILTER_REMOVE;
}

// Selects the raw presses of every master pointer on the root window, or
// none; false when the server refuses.
bool select_raw_presses(bool on) {
  unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
  if (on) XISetMask(mask, XI_RawButtonPress);
  XIEventMask event_mask{XIAllMasterDevices, static_cast<int>(sizeof mask), mask};
  GdkDisplay* display = gdk_display_get_default();
  gdk_x11_display_error_trap_push(display);
  XISelectEvents(x_display(), DefaultRootWindow(x_display()), &event_mask, 1);
  return gdk_x11_display_error_trap_pop(display) == 0;
}

}  // namespace

ButtonWatch WatchButtonPresses(std::function<void(const MouseButtonPress&)> on_press) {
  // XWayland sees only the clicks on X11 windows; an overlay of the
  // compositor's layer shell sees them all.
  if (gtk_backend::on_xwayland()) {
    return gtk_backend::watch_clicks_through_overlay(std::move(on_press))
               ? ButtonWatch::Watching
               : ButtonWatch::HiddenBySession;
  }
  gtk_backend::ButtonPressWatch& the_watch = watch();
  if (!the_watch.on_press) {
    int first_event = 0;
    int first_error = 0;
    if (!XQueryExtension(x_display(), "XInputExtension", &the_watch.xi_opcode, &first_event,
                         &first_error) ||
        !select_raw_presses(true)) {
      return ButtonWatch::Unavailable;
    }
    gdk_window_add_filter(nullptr, on_any_event, nullptr);
  }
  the_watch.on_press = std::move(on_press);
  return ButtonWatch::Watching;
}

void StopWatchingButtonPresses() {
  gtk_backend::stop_watching_clicks_through_overlay();
  gtk_backend::ButtonPressWatch& the_watch = watch();
  if (!the_watch.on_press) return;
  the_watch.on_press = nullptr;
  gdk_window_remove_filter(nullptr, on_any_event, nullptr);
  select_raw_presses(false);
  XFlush(x_display());
}

}  // namespace desktop
