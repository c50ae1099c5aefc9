// What the GTK contract driver needs beside the public headers: the native
// widget of a control, to act on it as a user would.
#pragma once

#include "platform/forms.hpp"

namespace gtk_platform {

// The GtkWidget* that a control put on its form's client area.
forms::NativeHandle control_widget(const forms::Control& control);

}  // namespace gtk_platform
