// The contract driver of the headless backend.
#include "platform/common/form_rules.hpp"
#include "platform/null/null_platform.hpp"
#include "tests/contract/contract_driver.hpp"

namespace contract {

void answer_next_input_box(std::optional<std::string> text) {
  if (text) {
    null_platform::answer_input_box(*text);
  } else {
    null_platform::cancel_input_box();
  }
}

void type_into(forms::TextBox& box, const std::string& text) {
  null_platform::type_into(box, text);
}

void pick(forms::DropDownList& list, int index) { list.SetListIndex(index); }

void post_event_after(double seconds, std::function<void()> handler) {
  null_platform::after(seconds, std::move(handler));
}

void request_close(forms::Form& form) {
  null_platform::after(0, [&form] { null_platform::request_close(form); });
}

// A headless button has no wiring of its own: the press is its handler.
void press(forms::CommandButton& button) {
  null_platform::after(0, [&button] { button.Click(); });
}

// Nothing native to read back: a headless control is where the rule puts it.
Place native_place(const forms::Control& control) {
  const forms::rules::Origin origin = forms::rules::children_origin(control.container());
  return {origin.left + control.design().left, origin.top + control.design().top};
}

}  // namespace contract
