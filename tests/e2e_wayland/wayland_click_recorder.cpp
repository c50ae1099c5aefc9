// A native Wayland client that sees the clicks as any Wayland program would:
// a full-screen GTK window on one output (the first, or the one numbered by
// its argument, from 0) that prints every pointer
// event it receives with its surface coordinates and the compositor's event
// time, one line each, flushed at once. Full screen, the surface's
// coordinates are the output's.
//   ready <width> <height>
//   motion <x> <y> <time, ms>
//   press <button> <x> <y> <time, ms>
//   release <button> <x> <y> <time, ms>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace {

gboolean on_button(GtkWidget*, GdkEventButton* event, gpointer) {
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return FALSE;
  std::printf("%s %u %d %d %u\n", event->type == GDK_BUTTON_PRESS ? "press" : "release",
              event->button, static_cast<int>(event->x), static_cast<int>(event->y), event->time);
  std::fflush(stdout);
  return TRUE;
}

gboolean on_motion(GtkWidget*, GdkEventMotion* event, gpointer) {
  std::printf("motion %d %d %u\n", static_cast<int>(event->x), static_cast<int>(event->y),
              event->time);
  std::fflush(stdout);
  return TRUE;
}

// Ready once the compositor has made the window as large as the output:
// before that, a surface point is not yet a screen point.
gboolean on_configure(GtkWidget* window, GdkEventConfigure* event, gpointer) {
  static bool told = false;
  GdkMonitor* monitor =
      gdk_display_get_monitor_at_window(gdk_display_get_default(), gtk_widget_get_window(window));
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  if (!told && event->width == area.width && event->height == area.height) {
    told = true;
    std::printf("ready %d %d\n", event->width, event->height);
    std::fflush(stdout);
  }
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  gdk_set_allowed_backends("wayland");
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "%s: no Wayland display\n", argv[0]);
    return 1;
  }
  const int output = argc > 1 ? std::atoi(argv[1]) : 0;
  GdkDisplay* display = gdk_display_get_default();
  if (output < 0 || output >= gdk_display_get_n_monitors(display)) {
    std::fprintf(stderr, "%s: no output %d\n", argv[0], output);
    return 1;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Wayland click recorder");
  gtk_widget_add_events(window,
                        GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
  g_signal_connect(window, "button-press-event", G_CALLBACK(on_button), nullptr);
  g_signal_connect(window, "button-release-event", G_CALLBACK(on_button), nullptr);
  g_signal_connect(window, "motion-notify-event", G_CALLBACK(on_motion), nullptr);
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_window_fullscreen_on_monitor(GTK_WINDOW(window), gdk_display_get_default_screen(display),
                                   output);
  gtk_widget_show(window);
  gtk_main();
  return 0;
}
