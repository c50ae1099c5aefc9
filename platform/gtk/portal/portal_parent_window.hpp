// The window a portal's dialog belongs to, as the portal names windows.
#pragma once

#include <string>

namespace gtk_backend {

// "x11:" and the X window id in hex of the program's active window, else
// of its first shown one; empty when it shows none, so that the dialog
// then stands alone.
std::string portal_parent_window();

}  // namespace gtk_backend
