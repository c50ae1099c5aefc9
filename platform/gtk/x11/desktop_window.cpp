// A window's place in the Z order: the window manager's always-on-top
// state, or, where no window manager offers one, a window that raises
// itself whenever an ordinary window comes over it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "platform/desktop.hpp"
#include "platform/gtk/x11/x11_screen_origin.hpp"

namespace desktop {
namespace {

constexpr const char* kRaisesItself = "clickloom-raises-itself";

bool manager_keeps_above(GtkWidget* window) {
  return gdk_x11_screen_supports_net_wm_hint(gtk_widget_get_screen(window),
                                             gdk_atom_intern_static_string("_NET_WM_STATE_ABOVE"));
}

// Whether the window's _NET_WM_STATE holds _NET_WM_STATE_ABOVE, as GTK
// writes it on a window that asked to stay above when no manager runs.
bool asks_to_stay_above(Display* display, Window window) {
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == above;
  }
  if (data != nullptr) XFree(data);
  return found;
}

bool overlap(const XWindowAttributes& a, const XWindowAttributes& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Whether a shown window above this one, that does not itself stay above,
// lies over it. Other always-on-top windows may cover it: two viewers at
// one place must not raise each other in turn for ever.
bool covered_by_an_ordinary_window(GdkWindow* native) {
  Display* display = GDK_WINDOW_XDISPLAY(native);
  const Window self = GDK_WINDOW_XID(native);
  gdk_x11_display_error_trap_push(gdk_window_get_display(native));  // windows may vanish meanwhile
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  XWindowAttributes own{};
  bool covered = false;
  if (XGetWindowAttributes(display, self, &own) &&
      XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    bool above_self = false;  // children run from the bottom of the stack to its top
    for (unsigned int i = 0; i < count && !covered; ++i) {
      XWindowAttributes other{};
      if (children[i] == self) {
        above_self = true;
      } else if (above_self && XGetWindowAttributes(display, children[i], &other) &&
                 other.map_state == IsViewable && overlap(own, other)) {
        covered = !asks_to_stay_above(display, children[i]);
      }
    }
  }
  if (children != nullptr) XFree(children);
  gdk_x11_display_error_trap_pop_ignored(gdk_window_get_display(native));
  return covered;
}

// Any window of the screen shown, moved or restacked: raise this one if an
// ordinary window now covers it.
GdkFilterReturn on_screen_change(GdkXEvent* native_event, GdkEvent*, gpointer window) {
  const int type = static_cast<XEvent*>(native_event)->type;
  GdkWindow* native = gtk_widget_get_window(static_cast<GtkWidget*>(window));
  if ((type == MapNotify || type == ConfigureNotify) && native != nullptr &&
      covered_by_an_ordinary_window(native)) {
    gdk_window_raise(native);
  }
  return GDK_FILTER_CONTINUE;
}

void raise_itself(GtkWidget* window, bool on) {
  GdkWindow* root = gdk_screen_get_root_window(gtk_widget_get_screen(window));
  const bool was_on = g_object_get_data(G_OBJECT(window), kRaisesItself) != nullptr;
  if (was_on == on) return;
  if (on) {
    gdk_window_set_events(
        root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_SUBSTRUCTURE_MASK));
    gdk_window_add_filter(root, on_screen_change, window);
  } else {
    gdk_window_remove_filter(root, on_screen_change, window);
  }
  g_object_set_data(G_OBJECT(window), kRaisesItself, on ? window : nullptr);
}

}  // namespace

std::int32_t SetWindowPos(forms::NativeHandle window, std::intptr_t insert_after, std::int32_t x,
                          std::int32_t y, std::int32_t cx, std::int32_t cy, std::uint32_t flags) {
  if (window == nullptr) return 0;
  auto* widget = static_cast<GtkWidget*>(window);
  if (insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) {
    const bool topmost = insert_after == HWND_TOPMOST;
    gtk_window_set_keep_above(GTK_WINDOW(widget), topmost);
    raise_itself(widget, topmost && !manager_keeps_above(widget));
    if (topmost && gtk_widget_get_realized(widget)) gdk_window_raise(gtk_widget_get_window(widget));
  }
  if ((flags & SWP_NOMOVE) == 0) {
    const gtk_backend::PixelPoint place = gtk_backend::window_place_of(x, y);
    gtk_window_move(GTK_WINDOW(widget), place.x, place.y);
  }
  if ((flags & SWP_NOSIZE) == 0) gtk_window_resize(GTK_WINDOW(widget), cx, cy);
  return 1;
}

}  // namespace desktop
