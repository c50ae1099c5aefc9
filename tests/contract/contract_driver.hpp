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
