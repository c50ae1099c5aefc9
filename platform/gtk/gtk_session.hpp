// Opening the desktop for a program on this backend.
#pragma once

namespace gtk_backend {

// Connects to the X display (also through XWayland on a Wayland desktop),
// finds the session it belongs to and loads the look of the forms. False, with a message on
// standard error, when there is no display to open or no timer for the waits.
bool open_desktop(int* argc, char*** argv);

// Starts reading the system's font configuration on a thread of Pango's own,
// so that it runs while GTK opens the display and loads its theme instead of
// when the first form measures its first caption. Only worth it before a form.
void start_reading_fonts();

}  // namespace gtk_backend
