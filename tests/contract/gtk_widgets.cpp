/*
 * Finds the GTK widget behind a form control by a depth-first search that starts at the backend's
 * widget for it and ends at the first instance of the wanted type.
 */
#include "tests/contract/gtk_widgets.hpp"

#include "platform/gtk/gtk_platform.hpp"

namespace contract {
namespace {

GtkWidget* first_of_type(GtkWidget* widget, GType type) {
  if (widget == nullptr || G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* each = children; each != nullptr && found == nullptr; each = each->next) {
    found = first_of_type(GTK_WIDGET(each->data), type);
  }
  // The list itself is the caller's to free, the widgets in it are not.
  g_list_free(children);
  return found;
}

}  // namespace

GtkWidget* widget_of(const forms::Control& control, GType type) {
  return first_of_type(static_cast<GtkWidget*>(gtk_platform::control_widget(control)), type);
}

}  // namespace contract
