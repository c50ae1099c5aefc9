#include "tests/contract/gtk_widgets.hpp"

#include "platform/gtk/gtk_forms.hpp"

namespace contract {

GtkWidget* widget_of(const forms::Control& control, GType type) {
  const forms::Container::Impl& origin = control.container().container_impl();
  const int x = gtk_backend::to_pixels(origin.left + control.design().left);
  const int y = gtk_backend::to_pixels(origin.top + control.design().top);
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(origin.layout));
  for (GList* each = children; each != nullptr; each = each->next) {
    int child_x = 0;
    int child_y = 0;
    gtk_container_child_get(GTK_CONTAINER(origin.layout), GTK_WIDGET(each->data), "x", &child_x,
                            "y", &child_y, nullptr);
    if (G_TYPE_CHECK_INSTANCE_TYPE(each->data, type) && child_x == x && child_y == y) {
      found = GTK_WIDGET(each->data);
    }
  }
  g_list_free(children);
  return found;
}

}  // namespace contract
