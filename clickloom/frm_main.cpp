// The main window, its load handler and the editing commands.
#include "clickloom/frm_main.hpp"

#include <algorithm>

#include "clickloom/core/action_record.hpp"
#include "clickloom/program_icon.hpp"

namespace {

constexpr const char* kPausePrompt =
    "Please enter the length of time (in seconds) you want to pause the actions (max of three "
    "digits, including a decimal): ";

}  // namespace

frmMain::frmMain()
    : forms::Form({.caption = "Clickloom",
                   .border = forms::BorderStyle::FixedSingle,
                   .left = 1170,
                   .top = 1575,
                   .width = 6135,
                   .height = 4020,
                   .icon = &kClickloomIcon}) {}

void frmMain::Form_Load() {
  using namespace action_record;
  for (std::string_view entry : {kLeftClickEntry, kSeparatorEntry, kRightClickEntry,
                                 kSeparatorEntry, kPauseEntry, kEndActionsEntry, kSeparatorEntry}) {
    cboActions.AddItem(std::string(entry));
  }
}

void frmMain::Form_Unload() { forms::End(exit_status_on_close); }

void frmMain::cmdAction_Click() {
  using namespace action_record;
  const std::string x_box = txtXpos.Text();
  const std::string y_box = txtYpos.Text();
  const std::string entry = cboActions.Text();
  std::string pause_answer;
  if (entry == kPauseEntry) {
    pause_answer = forms::InputBox(kPausePrompt, "Enter Pause Time");
    // A stop of the playback around this handler cancelled the prompt: the
    // command goes no further, as after any dialog the stop took away.
    if (playback.Stopped()) return;
  } else if (KindCodeOf(entry).empty()) {
    forms::MsgBox("Please select a valid action.", forms::kMsgBoxExclamation, "Actions");
    return;
  }
  add_to_lists(ComposeAction(entry, x_box, y_box, pause_answer));
}

void frmMain::add_to_lists(action_record::ComposedAction action) {
  actions_.Append(std::move(action.text), std::move(action.code));
  lstActions.ShowAppended();
  lstCode.ShowAppended();
}

void frmMain::cmdClearList_Click() {
  recording.End();
  ShowList({});
}

void frmMain::ShowList(ActionList list) {
  std::swap(actions_, list);
  lstActions.ShowAll();
  lstCode.ShowAll();
  replaced_lists_.Free(std::move(list));  // once the views no longer show it
}

// Delete removes the selected action from both lists, which stay in step,
// and selects the one after it (the new last one at the end).
void frmMain::lstActions_KeyDown(int key_code) {
  const int index = lstActions.ListIndex();
  if (key_code != forms::kKeyDelete || index < 0) return;
  // A list the other one outruns (a loaded file's) loses its entry alone.
  const bool had_code = index < actions_.code_count();
  actions_.Remove(index);
  lstActions.ShowRemoved(index);
  if (had_code) lstCode.ShowRemoved(index);
  lstActions.SetListIndex(std::min(index, lstActions.ListCount() - 1));
}
