// The contract driver of the headless backend.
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

void leave_next_dialog_open() {
  null_platform::hold_next_dialog(3600);
  null_platform::answer_input_box("never given");
}

void press_delete_in(forms::ListBox& list) { list.KeyDown(forms::kKeyDelete); }

std::string window_title(const forms::Form& form) {
  const auto captions = null_platform::captions_written(form);
  return captions.empty() ? form.form_design().caption : captions.back();
}

void hold_escape_in_other_program(bool held) { null_platform::hold_stop_key_elsewhere(held); }

bool press_escape_in_other_program() { return !null_platform::press_stop_key(); }

}  // namespace contract
