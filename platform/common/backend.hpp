// What each backend provides beyond the public headers: the native side of
// the operations whose portable rules live in common/.
#pragma once

#include "platform/forms.hpp"

namespace forms::backend {

// Shows the form's window (it exists already, hidden or shown).
void show_window(Form& form);
// Writes the form's caption into its window's title.
void set_caption(Form& form);
// Destroys the form's window and its controls' native widgets.
void destroy_window(Form& form);
// Runs every pending event handler and returns.
void do_events();
// Blocks until an event arrives or max_seconds have passed, then runs every
// pending event handler and returns.
void wait_events(double max_seconds);

}  // namespace forms::backend
