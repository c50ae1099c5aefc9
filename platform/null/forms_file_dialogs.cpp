// Headless Open and Save As dialogs: the file picked comes from the test's
// script, and each dialog is logged with its filter.
#include "platform/null/null_state.hpp"

namespace forms {
namespace {

bool show_file_dialog(null_platform::DialogCall::Kind kind, CommonDialog& dialog,
                      std::string& file_name) {
  auto& s = null_backend::state();
  s.dialogs.push_back({kind, dialog.Filter, 0, {}, s.now});
  std::optional<std::string> answer = null_backend::next_answer(s.file_answers, "a file dialog");
  if (null_backend::cancelled_while_open() || !answer) return false;
  file_name = *answer;
  return true;
}

}  // namespace

bool CommonDialog::ShowOpen() {
  return show_file_dialog(null_platform::DialogCall::Kind::ShowOpen, *this, FileName);
}
bool CommonDialog::ShowSave() {
  return show_file_dialog(null_platform::DialogCall::Kind::ShowSave, *this, FileName);
}

}  // namespace forms
