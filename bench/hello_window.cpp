// The reference for memory at start-up: GTK's own first program, a window
// with one "Hello World" button, which draws text and a themed widget.
#include <gtk/gtk.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_container_add(GTK_CONTAINER(window), gtk_button_new_with_label("Hello World"));
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
