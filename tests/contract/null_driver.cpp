// The contract driver of the headless backend.
#include <algorithm>
#include <map>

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

void paste_into_next_input_box(const std::string& text) {
  null_platform::paste_into_input_box(text);
}

void type_into(forms::TextBox& box, const std::string& text) {
  null_platform::type_into(box, text);
}

void paste_into(forms::TextBox& box, const std::string& text) {
  null_platform::type_into(box, text);
}

void focus(forms::TextBox& box) { null_platform::focus(box); }
void focus(forms::CommandButton& button) { null_platform::focus(button); }
bool has_focus(const forms::Control& control) {
  return null_platform::focused(control.container().form()) == &control;
}
void leave_and_come_back(forms::Form&) {}  // one window at a time: nothing leaves it
void press_enter(forms::Form& form) { null_platform::press_enter(form); }
void press_function_key(forms::Form& form, int number, bool shift) {
  form.KeyDown(forms::kKeyF1 + number - 1, shift);
}
void dismiss_next_message_box() {}  // a message box is dismissed as it shows
void cancel_next_file_dialog() { null_platform::cancel_file_dialog(); }

void pick(forms::DropDownList& list, int index) { list.SetListIndex(index); }

int caption_writes(forms::Label& label) {
  static std::map<const forms::Label*, std::size_t> watched_from;
  const auto& log = null_platform::caption_log();
  const std::size_t from = watched_from.try_emplace(&label, log.size()).first->second;
  return static_cast<int>(std::count_if(
      log.begin() + static_cast<long>(from), log.end(),
      [&](const null_platform::CaptionWrite& write) { return write.label == &label; }));
}

void post_event_after(double seconds, std::function<void()> handler) {
  null_platform::after(seconds, std::move(handler));
}

void leave_next_dialog_open() {
  null_platform::hold_next_dialog(3600);
  null_platform::answer_input_box("never given");
}

void press_delete_in(forms::ListBox& list) { list.KeyDown(forms::kKeyDelete); }
std::string shown_text(const forms::ListBox& list, int row) {
  return null_platform::shown_text(list, row);
}
int top_row(const forms::ListBox& list) { return null_platform::top_row(list); }
void scroll_to(forms::ListBox& list, int row) { null_platform::scroll_to(list, row); }

std::string window_title(const forms::Form& form) {
  const auto captions = null_platform::captions_written(form);
  return captions.empty() ? form.form_design().caption : captions.back();
}

void hold_escape_in_other_program(bool held) { null_platform::hold_stop_key_elsewhere(held); }

// The headless desktop keeps no modifier keys: a press is a press.
bool press_escape_in_other_program(std::initializer_list<Modifier>) {
  return !null_platform::press_stop_key();
}

// The session's other program is the backend's count of listeners: one
// that listens is told at most once and then no longer listens.
namespace {
bool other_listening = false;
int other_heard = 0;
}  // namespace
void listen_for_stop_in_other_program(bool listening) {
  if (!other_listening && listening) other_heard = 0;
  other_listening = listening;
  null_platform::set_other_playbacks(listening ? 1 : 0);
}
int stops_heard_by_other_program() {
  if (other_listening && null_platform::other_playbacks() == 0) {
    ++other_heard;
    null_platform::set_other_playbacks(1);  // it listens on
  }
  return other_heard;
}
void stop_from_other_program() { null_platform::stop_from_another_program(); }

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
