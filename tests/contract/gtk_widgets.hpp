// The GTK widgets that the backend made for a control.
#pragma once

#include <gtk/gtk.h>

#include "platform/forms.hpp"

namespace contract {

// The widget of `type` that the control put on its client area: the
// control's own widget or the first of that type within it; nullptr if none.
GtkWidget* widget_of(const forms::Control& control, GType type);

// A list box's view scrolled as its scroll bar scrolls it, through its
// vertical adjustment: the row at the top of the visible area, and a scroll
// that puts `row` there (as far as the rows go).
int top_entry(GtkWidget* view);
void scroll_to_top_entry(GtkWidget* view, int row);

}  // namespace contract
