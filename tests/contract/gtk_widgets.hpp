// The GTK widgets that the backend made for a control.
#pragma once

#include <gtk/gtk.h>

#include "platform/forms.hpp"

namespace contract {

// The widget of `type` that the control put on its client area: the
// control's own widget or the first of that type within it; nullptr if none.
GtkWidget* widget_of(const forms::Control& control, GType type);

}  // namespace contract
