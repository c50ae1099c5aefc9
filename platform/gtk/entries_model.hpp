// A one-column, flat GtkTreeModel over entries that the program keeps: the
// list box's view reads each row's text from them as it draws, so the
// model holds no copy and a load of any size is one notice to the view.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace gtk_backend {

// A new model showing none of `entries` yet (a reference the caller owns).
GtkTreeModel* new_entries_model(const std::vector<std::string>& entries);
// How many entries the model shows; the view knows this many rows.
int shown_count(GtkTreeModel* model);
// Tell the model, which tells its views, what changed in the entries.
void entries_appended(GtkTreeModel* model);
void entry_removed(GtkTreeModel* model, int index);
// Takes in the entries as they are now, for a view that is not attached to
// the model (attaching builds its rows once).
void entries_replaced(GtkTreeModel* model);

}  // namespace gtk_backend
