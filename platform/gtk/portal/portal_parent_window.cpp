/*
 * Finds a mapped toplevel window of the program and formats its X11 id as a dialog's parent
 * handle, with an empty string under Wayland.
 */
#include "platform/gtk/portal/portal_parent_window.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>

namespace gtk_backend {

std::string portal_parent_window() {
  GList* toplevels = gtk_window_list_toplevels();
  GtkWindow* chosen = nullptr;
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    if (gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL ||
        !gtk_widget_get_mapped(GTK_WIDGET(window)))
      continue;
    // The first candidate is a fallback that an active window later in the list replaces.
    if (chosen == nullptr || gtk_window_is_active(window)) chosen = window;
  }
  // Frees the list alone; GTK still owns the windows.
  g_list_free(toplevels);
  GdkWindow* shown = chosen != nullptr ? gtk_widget_get_window(GTK_WIDGET(chosen)) : nullptr;
  if (shown == nullptr || !GDK_IS_X11_WINDOW(shown)) return {};
  // Fits the longest handle: 4 characters of prefix, 16 hex digits and the terminator make 21.
  char handle[32];
  std::snprintf(handle, sizeof handle, "x11:%lx",
                static_cast<unsigned long>(gdk_x11_window_get_xid(shown)));
  return handle;
}

}  // namespace gtk_backend
