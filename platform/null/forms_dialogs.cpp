// Headless dialogs: answered from the test's script and logged.
#include <stdexcept>
#include <utility>

#include "platform/null/null_state.hpp"

namespace forms {
namespace {

using Kind = null_platform::DialogCall::Kind;

std::optional<std::string> next_answer(std::deque<std::optional<std::string>>& answers,
                                       const std::string& what) {
  if (answers.empty()) throw std::logic_error("no answer scripted for " + what);
  std::optional<std::string> answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

// A dialog that the test holds open runs its modal loop until its time is up
// or CancelDialogs ends it; true when it was cancelled.
bool cancelled_while_open() {
  auto& s = null_platform::state();
  const double until = s.now + std::exchange(s.hold_next_dialog, 0.0);
  const std::uint64_t cancels = s.dialog_cancels;
  while (s.now < until && s.dialog_cancels == cancels) WaitEvents(until - s.now);
  return s.dialog_cancels != cancels;
}

bool show_file_dialog(Kind kind, CommonDialog& dialog, std::string& file_name) {
  auto& s = null_platform::state();
  s.dialogs.push_back({kind, dialog.Filter, 0, {}, s.now});
  std::optional<std::string> answer = next_answer(s.file_answers, "a file dialog");
  if (cancelled_while_open() || !answer) return false;
  file_name = *answer;
  return true;
}

}  // namespace

int MsgBox(const std::string& prompt, int style, const std::string& title) {
  auto& s = null_platform::state();
  s.dialogs.push_back({Kind::MsgBox, prompt, style, title, s.now});
  cancelled_while_open();
  return 1;
}

std::string InputBox(const std::string& prompt, const std::string& title) {
  auto& s = null_platform::state();
  s.dialogs.push_back({Kind::InputBox, prompt, 0, title, s.now});
  std::optional<std::string> answer =
      next_answer(s.input_answers, "the input box \"" + title + "\"");
  if (cancelled_while_open()) return {};
  return answer.value_or("");
}

void CancelDialogs() { ++null_platform::state().dialog_cancels; }

bool CommonDialog::ShowOpen() { return show_file_dialog(Kind::ShowOpen, *this, FileName); }
bool CommonDialog::ShowSave() { return show_file_dialog(Kind::ShowSave, *this, FileName); }

}  // namespace forms
