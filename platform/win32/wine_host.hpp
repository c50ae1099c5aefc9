// What this Windows program can learn of a Wine that runs it.
#pragma once

namespace win32_backend {

// True under Wine: its own library exports its version; no Windows does.
bool under_wine();
// Under Wine: whether the desktop shows on a display (X11, Wayland, ...).
// Without one Wine shows its windows nowhere and a click reaches no
// program. Always true on Windows.
bool wine_shows_a_display();

}  // namespace win32_backend
