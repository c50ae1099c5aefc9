// The GTK widget that the backend put at a control's place on its form.
#pragma once

#include <gtk/gtk.h>

#include "platform/forms.hpp"

namespace contract {

// The widget of `type` at the control's position on its client area, or
// nullptr.
GtkWidget* widget_of(const forms::Control& control, GType type);

}  // namespace contract
