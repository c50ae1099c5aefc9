// The main window, its load handler and the editing commands.
#include "clickloom/frm_main.hpp"

#include <algorithm>

#include "clickloom/core/action_record.hpp"
#include "clickloom/program_icon.hpp"

namespace {

constexpr const char* kPausePrompt =
    "Please enter the length of time (in seconds) you want to pause the actions (max of three "
    "digits, including a decimal): ";

// Shows one change of a sequence in its view: the list adds at its end
// only, so a change that adds one entry and removes none is an append.
void show(forms::ListBox& view, const ActionList::Change& change) {
  if (change.removed == 0 && change.added == 1) return view.ShowAppended();
  if (change.removed == 1 && change.added == 0) return view.ShowRemoved(change.position);
  view.ShowAll();
}

}  // namespace

frmMain::frmMain()
    : forms::Form({.caption = "Clickloom",
                   .border = forms::BorderStyle::FixedSingle,
                   .left = 1170,
                   .top = 1575,
                   .width = 6135,
                   .height = 4020,
                   .icon = &kClickloomIcon}) {
  actions_.Connect([this](const ActionList::Change& change) { show(lstActions, change); },
                   [this](const ActionList::Change& change) { show(lstCode, change); });
}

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
}

void frmMain::cmdClearList_Click() {
  recording.End();
  ShowList({});
}

void frmMain::ShowList(ActionList list) {
  // The views show the new entries before the old ones go.
  replaced_lists_.Free(actions_.Replace(std::move(list)));
}

// Delete removes the selected action from both lists, which stay in step,
// and selects the one after it (the new last one at the end).
void frmMain::lstActions_KeyDown(int key_code) {
  const int index = lstActions.ListIndex();
  if (key_code != forms::kKeyDelete || index < 0) return;
  actions_.Remove(index);
  lstActions.SetListIndex(std::min(index, lstActions.ListCount() - 1));
}
