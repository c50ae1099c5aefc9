/*
 * Finds a control's GTK widget by walking down its widget tree, and converts a list view's
 * scrolled pixels to rows and back with the height of row 0.
 */
#include "tests/contract/gtk_widgets.hpp"

#include "platform/gtk/entries_view.hpp"
#include "platform/gtk/gtk_platform.hpp"

namespace contract {
namespace {

GtkWidget* first_of_type(GtkWidget* widget, GType type) {
  if (widget == nullptr || G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  // Depth first: a match deep under an earlier child wins over a later sibling.
  for (GList* each = children; each != nullptr && found == nullptr; each = each->next) {
    found = first_of_type(GTK_WIDGET(each->data), type);
  }
  // Frees the list alone; the widgets in it still belong to the container.
  g_list_free(children);
  return found;
}

GtkAdjustment* vertical_adjustment(GtkWidget* view) {
  return gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view));
}

int row_height(GtkWidget* view) { return gtk_backend::entry_area(view, 0).height; }

}  // namespace

GtkWidget* widget_of(const forms::Control& control, GType type) {
  return first_of_type(static_cast<GtkWidget*>(gtk_platform::control_widget(control)), type);
}

int top_entry(GtkWidget* view) {
  // The cast drops a part row: 50 pixels scrolled with rows 20 high give 2.
  return static_cast<int>(gtk_adjustment_get_value(vertical_adjustment(view)) / row_height(view));
}

void scroll_to_top_entry(GtkWidget* view, int row) {
  gtk_adjustment_set_value(vertical_adjustment(view), static_cast<double>(row) * row_height(view));
}

}  // namespace contract
