// A native Wayland program that sees the clicks as any other would: a
// full-screen GTK window (on GDK's Wayland backend) on one output (the one
// numbered by its argument, from 0, or the one that holds the point "X,Y" of
// the layout; without one, where the compositor puts it) that prints every pointer event and key it
// receives, in its surface's coordinates (full screen, the output's), one line each, flushed at
// once, with the compositor's time of the event in ms:
//   ready <width> <height>
//   enter <x> <y>   (the pointer came onto the window: Wayland gives no time)
//   motion <x> <y> <time>
//   press <button> <x> <y> <time>
//   release <button> <x> <y> <time>
//   key <key name>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace {

gboolean on_button(GtkWidget*, GdkEventButton* event, gpointer) {
  // GDK adds an event of its own for a double click: only the real ones count.
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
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

gboolean on_enter(GtkWidget*, GdkEventCrossing* event, gpointer) {
  std::printf("enter %d %d\n", static_cast<int>(event->x), static_cast<int>(event->y));
  std::fflush(stdout);
  return TRUE;
}

gboolean on_key(GtkWidget*, GdkEventKey* event, gpointer) {
  std::printf("key %s\n", gdk_keyval_name(event->keyval));
  std::fflush(stdout);
  return TRUE;
}

// Ready once the compositor has made the window fill its output and it was
// drawn so: before that, a surface point is not yet a screen point.
gboolean on_drawn(GtkWidget* window, cairo_t*, gpointer) {
  static bool told = false;
  const GdkWindowState state = gdk_window_get_state(gtk_widget_get_window(window));
  if (!told && (state & GDK_WINDOW_STATE_FULLSCREEN) != 0) {
    told = true;
    std::printf("ready %d %d\n", gtk_widget_get_allocated_width(window),
                gtk_widget_get_allocated_height(window));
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
  GdkDisplay* display = gdk_display_get_default();
  int output = argc > 1 ? std::atoi(argv[1]) : -1;
  int x = 0;
  int y = 0;
  if (argc > 1 && std::sscanf(argv[1], "%d,%d", &x, &y) == 2) {
    output = -1;
    GdkMonitor* holder = gdk_display_get_monitor_at_point(display, x, y);
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
      if (gdk_display_get_monitor(display, i) == holder) output = i;
    }
  }
  if (argc > 1 && (output < 0 || output >= gdk_display_get_n_monitors(display))) {
    std::fprintf(stderr, "%s: no output %s\n", argv[0], argv[1]);
    return 1;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "wayland click recorder");
  gtk_widget_add_events(window, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                    GDK_POINTER_MOTION_MASK | GDK_ENTER_NOTIFY_MASK);
  g_signal_connect(window, "button-press-event", G_CALLBACK(on_button), nullptr);
  g_signal_connect(window, "button-release-event", G_CALLBACK(on_button), nullptr);
  g_signal_connect(window, "key-press-event", G_CALLBACK(on_key), nullptr);
  g_signal_connect(window, "motion-notify-event", G_CALLBACK(on_motion), nullptr);
  g_signal_connect(window, "enter-notify-event", G_CALLBACK(on_enter), nullptr);
  g_signal_connect_after(window, "draw", G_CALLBACK(on_drawn), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  if (output < 0) {
    gtk_window_fullscreen(GTK_WINDOW(window));
  } else {
    gtk_window_fullscreen_on_monitor(GTK_WINDOW(window), gdk_display_get_default_screen(display),
                                     output);
  }
  gtk_widget_show(window);
  gtk_main();
  return 0;
}
