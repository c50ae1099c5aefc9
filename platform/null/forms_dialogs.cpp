// Headless message and input boxes: answered from the test's script and
// logged, with the modal loop of a dialog that the test holds open.
#include <stdexcept>
#include <utility>

#include "platform/null/null_state.hpp"

namespace null_backend {

// Plays modal dialogs without a user: a dialog is logged, an input box takes its scripted answer,
// and then the event loop runs for as long as the dialog is held open. Cancelling works through a
// counter, which the waiting dialog compares with the value it saw on opening.
std::optional<std::string> next_answer(std::deque<std::optional<std::string>>& answers,
                                       const std::string& what) {
  if (answers.empty()) throw std::logic_error("no answer scripted for " + what);
  std::optional<std::string> answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

bool cancelled_while_open() {
  auto& s = state();
  // The hold is consumed here, so a dialog opened from within this wait does not inherit it. With
  // no hold the loop below never runs.
  const double until = s.now + std::exchange(s.hold_next_dialog, 0.0);
  // Comparing with the count at opening means that a cancel made earlier does not close this
  // dialog.
  const std::uint64_t cancels = s.dialog_cancels;
  while (s.now < until && s.dialog_cancels == cancels) forms::WaitEvents(until - s.now);
  return s.dialog_cancels != cancels;
}

}  // namespace null_backend

namespace forms {
namespace {
using Kind = null_platform::DialogCall::Kind;
}  // namespace

int MsgBox(const std::string& prompt, int style, const std::string& title) {
  auto& s = null_backend::state();
  s.dialogs.push_back({Kind::MsgBox, prompt, style, title, s.now});
  null_backend::cancelled_while_open();
  return 1;
}

std::string InputBox(const std::string& prompt, const std::string& title) {
  auto& s = null_backend::state();
  s.dialogs.push_back({Kind::InputBox, prompt, 0, title, s.now});
  // The answer is taken before the wait, so a cancelled box uses it up as well.
  std::optional<std::string> answer =
      null_backend::next_answer(s.input_answers, "the input box \"" + title + "\"");
  if (null_backend::cancelled_while_open()) return {};
  return answer.value_or("");
}

void CancelDialogs() { ++null_backend::state().dialog_cancels; }

}  // namespace forms
