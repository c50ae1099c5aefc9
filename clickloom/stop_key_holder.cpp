/*
 * Keeps one claim on the key between Take and GiveBack: holding_ makes a second call of either do
 * nothing, and a timer starts only if the first attempt falls short.
 */
#include "clickloom/stop_key_holder.hpp"

namespace {

bool whole(const desktop::StopKeyTaken& key) { return key.taken && key.held_elsewhere.empty(); }

}  // namespace

void StopKeyHolder::Take() {
  if (holding_) return;
  holding_ = true;
  state_ = desktop::TakeStopKey(on_press_, for_whom_);
  if (!whole(state_))
    retake_ = std::make_unique<forms::Timer>(window_, kRetakeIntervalMs, [this] { Retake(); });
}

// Taken again while it is taken, the key keeps the grabs it has.
void StopKeyHolder::Retake() {
  // The timer runs on until GiveBack, so once the key is whole its ticks end here.
  if (!holding_ || whole(state_)) return;
  const desktop::StopKeyTaken before = state_;
  state_ = desktop::TakeStopKey(on_press_, for_whom_);
  if (state_ != before) on_taken_again_();
}

void StopKeyHolder::GiveBack() {
  if (!holding_) return;
  holding_ = false;
  retake_.reset();
  if (state_.taken || state_.asked) desktop::GiveBackStopKey();
  state_ = {};
}
