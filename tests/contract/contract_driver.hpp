// What the contract suite needs from each backend to act as a user would.
// Every backend's driver implements these with its own real events (the null
// driver with its test API).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/forms.hpp"

namespace contract {

// The next input box is answered with `text`, or cancelled when it is empty,
// through the dialog itself as a user would (typing, then OK or Cancel).
void answer_next_input_box(std::optional<std::string> text);

// The user types `text` at the end of the box's text.
void type_into(forms::TextBox& box, const std::string& text);

// The user picks entry `index` of the drop-down.
void pick(forms::DropDownList& list, int index);

// A platform event that arrives after `seconds` and runs `handler` when the
// event pump hands it over (a timer message, a main-loop source, ...).
void post_event_after(double seconds, std::function<void()> handler);

// The next modal dialog stays open, unanswered, until something closes it.
void leave_next_dialog_open();

// The user presses Delete with the keyboard in the list.
void press_delete_in(forms::ListBox& list);

// The title of the form's window as the desktop shows it.
std::string window_title(const forms::Form& form);

// Another program holds Esc for itself (an X key grab, a Win32 hot key),
// or lets it go again.
void hold_escape_in_other_program(bool held);

// The user presses Esc while a window of another program has the keyboard;
// the event pump runs meanwhile. True when that window got the key.
bool press_escape_in_other_program();

}  // namespace contract
