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
constexpr const char* kCountOutOfRange = "Please enter a number of times from 1 to 2,147,483,647.";

// Plays one entry; false when it neither clicked nor waited, so that it
// cannot have let any handler run.
bool play(const action_record::DecodedAction& action) {
  using namespace action_record;
  if (action.kind == kLeftClickCode) {
    MouseActions::LeftClick(action.x, action.y);
  } else if (action.kind == kRightClickCode) {
    MouseActions::RightClick(action.x, action.y);
  } else if (action.kind == kPauseCode) {
    MouseActions::PauseAction(action.seconds);
    return action.seconds > 0;
  } else if (action.kind == kEndActionsCode) {
    MouseActions::EndActions();
  } else {
    return false;
  }
  return true;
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
  if (answer.kind == repeat_count::Answer::Kind::OutOfRange) {
    forms::MsgBox(kCountOutOfRange, 48, kLoopTitle);
    return;
  }
  Play(answer.count);
}

PlaybackEnd frmMain::Play(std::int32_t passes) {
  if (passes <= 0) return PlaybackEnd::AllPassesRan;
  PlaybackProgress::Run run(progress, passes);
  for (std::int64_t pass = 1; pass <= passes; ++pass) {
    run.BeginPass(pass);
    bool acted = false;
    const int last_index = actions_.code_count() - 1;
    for (int index = 0; index <= last_index; ++index) {
      acted |= play(action_record::DecodeAction(actions_.code(index)));
      if (MouseActions::PlaybackStopped()) return PlaybackEnd::Stopped;
    }
    // A pass that neither clicked nor waited let no handler run, so the
    // lists are as they were and every later pass would do just the same.
    if (!acted) break;
  }
  return PlaybackEnd::AllPassesRan;
}
