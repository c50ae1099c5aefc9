// The reference for Posiscope's cost: the least a GTK 3 program does to
// show the pointer's position, two labels in a window, set by a 10 ms
// timer when the position changed. It opens where Posiscope does, at the
// same size.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <string>

namespace {

struct Viewer {
  GtkLabel* x;
  GtkLabel* y;
  int shown_x = 0;
  int shown_y = 0;
};

void show(GtkLabel* label, int& shown, int value) {
  if (value == shown) return;
  shown = value;
  gtk_label_set_text(label, std::to_string(value).c_str());
}

gboolean tick(gpointer data) {
  auto& viewer = *static_cast<Viewer*>(data);
  Display* display = gdk_x11_get_default_xdisplay();
  Window root = 0, child = 0;
  int x = 0, y = 0, window_x = 0, window_y = 0;
  unsigned int buttons = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &window_x, &window_y,
                &buttons);
  show(viewer.x, viewer.shown_x, x);
  show(viewer.y, viewer.shown_y, y);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_window_move(GTK_WINDOW(window), 156, 144);
  gtk_window_set_default_size(GTK_WINDOW(window), 130, 89);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  Viewer viewer{GTK_LABEL(gtk_label_new("0")), GTK_LABEL(gtk_label_new("0"))};
  gtk_container_add(GTK_CONTAINER(box), GTK_WIDGET(viewer.x));
  gtk_container_add(GTK_CONTAINER(box), GTK_WIDGET(viewer.y));
  gtk_container_add(GTK_CONTAINER(window), box);
  gtk_widget_show_all(window);
  g_timeout_add(10, tick, &viewer);
  gtk_main();
  return 0;
}
