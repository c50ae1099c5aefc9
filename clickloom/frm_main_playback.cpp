// Start Loop: plays the code list as many times as the user asks.
#include <cstdint>

#include "clickloom/core/action_record.hpp"
#include "clickloom/core/repeat_count.hpp"
#include "clickloom/frm_main.hpp"
#include "clickloom/mouse_actions.hpp"

namespace {

constexpr const char* kLoopPrompt =
    "Please enter how many times you want these actions to loop (from 1 to 2,000,000,000): ";
constexpr const char* kLoopTitle = "Enter Times To Loop";
constexpr const char* kNotACount =
    "Please enter a whole number of times, such as 3 or 2,000,000,000.";

void play(const action_record::DecodedAction& action) {
  using namespace action_record;
  if (action.kind == kLeftClickCode) {
    MouseActions::LeftClick(action.x, action.y);
  } else if (action.kind == kRightClickCode) {
    MouseActions::RightClick(action.x, action.y);
  } else if (action.kind == kPauseCode) {
    MouseActions::PauseAction(action.seconds);
  } else if (action.kind == kEndActionsCode) {
    MouseActions::EndActions();
  }
}

}  // namespace

void frmMain::cmdStart_Click() {
  const repeat_count::Answer answer =
      repeat_count::ReadRepeatCount(forms::InputBox(kLoopPrompt, kLoopTitle));
  if (answer.kind == repeat_count::Answer::Kind::Empty) return;
  if (answer.kind == repeat_count::Answer::Kind::Invalid) {
    forms::MsgBox(kNotACount, 48, kLoopTitle);
    return;
  }

  for (std::int64_t pass = 0; pass < answer.count; ++pass) {
    const std::uint64_t pump_runs_before = forms::PumpRuns();
    const int last_index = lstCode.ListCount() - 1;
    for (int index = 0; index <= last_index; ++index) {
      play(action_record::DecodeAction(lstCode.List(index)));
    }
    // No handler ran during this pass, so the lists are as they were and
    // every later pass would do just the same: nothing that waits or clicks.
    if (forms::PumpRuns() == pump_runs_before) return;
  }
}
