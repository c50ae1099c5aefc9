// A window's place in the Z order: the window manager's always-on-top
// state, or, where no window manager offers one, a window that raises
// itself whenever another covers it.
#include <gdk/gdkx.h>

#include "platform/desktop.hpp"
#include "platform/gtk/gtk_forms.hpp"

namespace desktop {
namespace {

// Key of the object data on the window that holds the id of its connected raise handler; 0, which
// is also what an absent key reads as, means none.
constexpr const char* kRaiseHandler = "clickloom-raise-handler";

bool manager_keeps_above(GtkWidget* window) {
  return gdk_x11_screen_supports_net_wm_hint(gtk_widget_get_screen(window),
                                             gdk_atom_intern_static_string("_NET_WM_STATE_ABOVE"));
}

// Raises on partial as well as full covering. FALSE lets the event go on to other handlers.
gboolean raise_when_covered(GtkWidget* window, GdkEventVisibility* event, gpointer) {
  if (event->state != GDK_VISIBILITY_UNOBSCURED) gdk_window_raise(gtk_widget_get_window(window));
  return FALSE;
}

// The old handler goes first in either case, so repeated calls with `on` leave one handler
// connected, not a stack of them.
void raise_itself(GtkWidget* window, bool on) {
  const auto handler = reinterpret_cast<gulong>(g_object_get_data(G_OBJECT(window), kRaiseHandler));
  if (handler != 0) g_signal_handler_disconnect(window, handler);
  gulong new_handler = 0;
  if (on) {
    GdkWindow* native = gtk_widget_get_window(window);
    // Setting the events replaces the whole mask, so the present ones are read and kept; without
    // the added bit X would not report the covering.
    gdk_window_set_events(native, static_cast<GdkEventMask>(gdk_window_get_events(native) |
                                                            GDK_VISIBILITY_NOTIFY_MASK));
    new_handler = g_signal_connect(window, "visibility-notify-event",
                                   G_CALLBACK(raise_when_covered), nullptr);
  }
  g_object_set_data(G_OBJECT(window), kRaiseHandler, reinterpret_cast<gpointer>(new_handler));
}

}  // namespace

std::int32_t SetWindowPos(forms::NativeHandle window, std::intptr_t insert_after, std::int32_t x,
                          std::int32_t y, std::int32_t cx, std::int32_t cy, std::uint32_t flags) {
  if (window == nullptr) return 0;
  auto* widget = static_cast<GtkWidget*>(window);
  // Any other `insert_after` leaves the stacking as it is, and the move and resize below still
  // apply.
  if (insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) {
    const bool topmost = insert_after == HWND_TOPMOST;
    gtk_window_set_keep_above(GTK_WINDOW(widget), topmost);
    // HWND_NOTOPMOST makes this false whatever the manager offers, so a handler left from an
    // earlier topmost call is disconnected.
    raise_itself(widget, topmost && !manager_keeps_above(widget));
    if (topmost && gtk_widget_get_realized(widget)) gdk_window_raise(gtk_widget_get_window(widget));
  }
  if ((flags & SWP_NOMOVE) == 0) gtk_window_move(GTK_WINDOW(widget), x, y);
  if ((flags & SWP_NOSIZE) == 0) gtk_window_resize(GTK_WINDOW(widget), cx, cy);
  return 1;
}

}  // namespace desktop
