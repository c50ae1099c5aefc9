// Opening the desktop for a program on this backend.
#pragma once

namespace gtk_backend {

// Connects to the X display (also through XWayland on a Wayland desktop),
// finds the session it belongs to and loads the look of the forms. False, with a message on
// standard error, when there is no display to open or no timer for the waits.
bool open_desktop(int* argc, char*** argv);

}  // namespace gtk_backend
