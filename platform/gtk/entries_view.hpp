// The list box's view: a widget of our own that draws the program's entries
// straight from them, only the rows in sight, so that showing, replacing or
// clearing a list of any length costs the same few rows. It scrolls in a
// GtkScrolledWindow (it is GtkScrollable: its rows are the vertical
// adjustment's range), selects one row with the mouse and the arrow, page,
// Home and End keys, and draws in the theme's colours of a list view. A
// screen reader sees it as a list of its rows (entries_accessible.hpp).
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace gtk_backend {

// A new view showing none of `entries` yet; it reads them as it draws, so
// they must outlive it.
GtkWidget* new_entries_view(const std::vector<std::string>& entries);

// How many entries the view shows; it follows the entries only when told.
int shown_count(GtkWidget* view);
// Tell the view what changed in the entries.
void entries_appended(GtkWidget* view);                  // the scrolled place stays
void entry_removed(GtkWidget* view, int index);          // the selection stays with its entry
void entries_replaced(GtkWidget* view);                  // from the top, none selected
int selected_entry(GtkWidget* view);                     // -1 while none is
void select_entry(GtkWidget* view, int index);           // none outside the rows; brought in sight
std::string shown_entry_text(GtkWidget* view, int row);  // what the row draws; empty outside
// Where the row lies, in the view's pixels: above or below the view while
// scrolled out of sight.
GdkRectangle entry_area(GtkWidget* view, int row);

}  // namespace gtk_backend
