// What a screen reader sees of an entries view: a list (ATK_ROLE_LIST, with
// AtkSelection) whose children are its rows, list items named by the text
// that each row shows. A row's object is made only when asked for and kept
// while its row stays, so a list of any length costs nothing until a reader
// reads it, and a load, a clear or a removal costs no more than the rows
// read so far.
#pragma once

#include <gtk/gtk.h>

namespace gtk_backend {

// The accessible type of the entries view.
GType entries_accessible_get_type();

// The view tells its accessible, if one was made, what changed; each sends
// the notifications that a reader follows.
void accessible_selection_moved(GtkWidget* view, int previous);
void accessible_row_appended(GtkWidget* view);
void accessible_row_removed(GtkWidget* view, int index, bool was_selected);
void accessible_rows_replaced(GtkWidget* view, bool had_selection);

}  // namespace gtk_backend
