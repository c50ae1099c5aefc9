// What each backend provides beyond the public headers: the native side of
// the operations whose portable rules live in common/.
#pragma once

#include <string>
#include <string_view>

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

// Shows text meant for a console in a message box of `style` (the text of
// --help, for a program started from its icon).
void show_text_box(const std::string& text, int style, const std::string& title);

// What of `inserted` a text box takes in where the user types or pastes it:
// its longest start before any line break, in whole characters, that fits
// beside the `kept` text within `max_length` characters (UTF-8 text).
std::string_view fitting_start(std::string_view kept, std::string_view inserted, int max_length);

}  // namespace forms::backend
