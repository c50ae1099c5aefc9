// Start Loop: plays the code list as many times as the user asks.
#include <cstdint>

#include "clickloom/core/repeat_count.hpp"
#include "clickloom/frm_main.hpp"
#include "platform/desktop.hpp"

namespace {

constexpr const char* kLoopPrompt =
    "Please enter how many times you want these actions to loop (from 1 to 2,000,000,000): ";
constexpr const char* kLoopTitle = "Enter Times To Loop";
constexpr const char* kNotACount =
    "Please enter a whole number of times, such as 3 or 2,000,000,000.";
constexpr const char* kCountOutOfRange = "Please enter a number of times from 1 to 2,147,483,647.";

}  // namespace

void frmMain::cmdStart_Click() {
  // A recording still running would go on through the question box and into the playback, so it
  // ends before either starts.
  recording.End();
  // Play blocks until the playback is over but pumps events meanwhile, so a click on Start Loop
  // can enter this method again and nest a second playback in the first.
  const repeat_count::Answer answer =
      repeat_count::ReadRepeatCount(forms::InputBox(kLoopPrompt, kLoopTitle));
  if (answer.kind == repeat_count::Answer::Kind::Empty) return;
  if (answer.kind == repeat_count::Answer::Kind::Invalid) {
    forms::MsgBox(kNotACount, forms::kMsgBoxExclamation, kLoopTitle);
    return;
  }
  if (answer.kind == repeat_count::Answer::Kind::OutOfRange) {
    forms::MsgBox(kCountOutOfRange, forms::kMsgBoxExclamation, kLoopTitle);
    return;
  }
  const PlaybackEnd end = Play(answer.count);
  // A stop or a break ends every nested level. An inner call returns while outer levels remain, so
  // Running() is still true there and only the outermost call reports the break.
  if (end == PlaybackEnd::NoClickPath) {
    forms::MsgBox(desktop::DesktopInputPaths().no_clicks, forms::kMsgBoxExclamation, "Clickloom");
  } else if (end == PlaybackEnd::ClickPathBroken && !playback.Running()) {
    // Once, by the outermost Start Loop; the caption says it until the box is closed.
    SetCaption(form_design().caption + BreakCaption(playback.Break()));
    // The reason is still readable here: the end of the outermost level resets the stop flag and
    // the caption but leaves Break() alone.
    forms::MsgBox(BreakSentence(playback.Break()), forms::kMsgBoxExclamation, "Clickloom");
    SetCaption(form_design().caption);
  }
}

// Shows no message itself; the caller reports the outcome, in a box here and on standard error for
// --play.
PlaybackEnd frmMain::Play(std::int32_t passes) { return playback.Play(passes); }
