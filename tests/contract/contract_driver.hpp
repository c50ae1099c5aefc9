// What the contract suite needs from each backend to act as a user would.
// Every backend's driver implements these with its own real events (the null
// driver with its test API).
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/forms.hpp"

namespace contract {

// The next input box is answered with `text`, or cancelled when it is empty,
// through the dialog itself as a user would (typing, then OK or Cancel).
void answer_next_input_box(std::optional<std::string> text);

// The next input box gets `text` pasted into its field, then OK.
void paste_into_next_input_box(const std::string& text);

// The user types `text` at the end of the box's text.
void type_into(forms::TextBox& box, const std::string& text);

// The user pastes `text` at the end of the box's text.
void paste_into(forms::TextBox& box, const std::string& text);

// The user puts the keyboard focus on the control, as a click into it does.
void focus(forms::TextBox& box);
void focus(forms::CommandButton& button);
// Whether the control has its form's keyboard focus.
bool has_focus(const forms::Control& control);
// The user activates another window, then the form again (its title bar).
void leave_and_come_back(forms::Form& form);
// The user presses Enter, which goes to the control that has the focus.
void press_enter(forms::Form& form);

// The next message box is dismissed with OK, the next file dialog with
// Cancel, through the dialog itself as a user would.
void dismiss_next_message_box();
void cancel_next_file_dialog();

// The user picks entry `index` of the drop-down.
void pick(forms::DropDownList& list, int index);

// How many times the label's text has been written to the platform's widget
// since the first call for that label (which starts the count at 0).
int caption_writes(forms::Label& label);

// A platform event that arrives after `seconds` and runs `handler` when the
// event pump hands it over (a timer message, a main-loop source, ...).
void post_event_after(double seconds, std::function<void()> handler);

// The next modal dialog stays open, unanswered, until something closes it.
void leave_next_dialog_open();

// The user presses Delete with the keyboard in the list.
void press_delete_in(forms::ListBox& list);
// The user presses function key F`number`, Shift held or not, with the
// keyboard wherever the form has it; the event pump runs meanwhile.
void press_function_key(forms::Form& form, int number, bool shift);
// What the list draws in `row` (empty outside its rows), read where the
// native view takes it.
std::string shown_text(const forms::ListBox& list, int row);
// The row at the top of the list's sight, and the user scrolling it there.
int top_row(const forms::ListBox& list);
void scroll_to(forms::ListBox& list, int row);

// The title of the form's window as the desktop shows it.
std::string window_title(const forms::Form& form);

// Another program holds Esc for itself (an X key grab, a Win32 hot key),
// or lets it go again.
void hold_escape_in_other_program(bool held);

// The user presses Esc, with the modifier keys `held` down, while a window
// of another program has the keyboard; the event pump runs meanwhile. True
// when that window got the key.
enum class Modifier { Shift, Control, Alt };
bool press_escape_in_other_program(std::initializer_list<Modifier> held = {});

// Another program of the desktop session listens for a playback's stop (as
// ListenForStop), or stops listening; how many stops it heard since it began.
void listen_for_stop_in_other_program(bool listening);
int stops_heard_by_other_program();
// Another program of the session stops every playback but its own, as
// StopOtherPlaybacks; the event pump runs meanwhile.
void stop_from_other_program();

// The desktop asks to close the form, as its close box or a window manager
// does; the request arrives through the event pump.
void request_close(forms::Form& form);

// The user presses the button with the mouse; the press arrives through the
// event pump and the backend's own wiring of its native button.
void press(forms::CommandButton& button);

// Where the backend put a control on its form's client area, in twips, read
// back from the native control.
struct Place {
  int left = 0;
  int top = 0;
  bool operator==(const Place&) const = default;
};
Place native_place(const forms::Control& control);

}  // namespace contract
