#include "clickloom/playback_progress.hpp"

#include <string>

#include "clickloom/core/repeat_count.hpp"
#include "clickloom/mouse_actions.hpp"
#include "platform/desktop.hpp"

namespace {

// Esc ends the playback wherever the focus is, and takes with it any dialog
// of the program that is open: nothing is read or written through it.
void stop_playback() {
  MouseActions::StopPlayback();
  forms::CancelDialogs();
}

}  // namespace

PlaybackProgress::Run::Run(PlaybackProgress& progress, std::int32_t passes) : progress_(progress) {
  if (progress_.runs_.empty()) {
    MouseActions::ResumePlayback();
    progress_.stop_key_taken_ = desktop::TakeStopKey(stop_playback);
  }
  progress_.runs_.push_back({0, passes});
}

PlaybackProgress::Run::~Run() {
  progress_.runs_.pop_back();
  if (!progress_.runs_.empty()) {
    progress_.show_innermost();  // the outer playback's pass again
    return;
  }
  if (progress_.stop_key_taken_) desktop::GiveBackStopKey();
  progress_.stop_key_taken_ = false;
  MouseActions::ResumePlayback();  // a new Start Loop plays again
  progress_.window_.SetCaption(progress_.window_.form_design().caption);
}

void PlaybackProgress::Run::BeginPass(std::int64_t pass) {
  progress_.runs_.back().pass = pass;
  progress_.show_innermost();
}

// "Clickloom - pass 3 of 1,000 - Esc stops"
void PlaybackProgress::show_innermost() {
  const Level& innermost = runs_.back();
  window_.SetCaption(window_.form_design().caption + " - pass " +
                     repeat_count::WriteCount(innermost.pass) + " of " +
                     repeat_count::WriteCount(innermost.passes) +
                     (stop_key_taken_ ? " - Esc stops" : " - Esc is taken by another program"));
}
