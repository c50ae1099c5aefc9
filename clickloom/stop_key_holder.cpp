#include "clickloom/stop_key_holder.hpp"

#include "platform/desktop.hpp"

void StopKeyHolder::Take() {
  if (holding_) return;
  holding_ = true;
  taken_ = desktop::TakeStopKey(on_press_);
  if (!taken_)
    retake_ = std::make_unique<forms::Timer>(window_, kRetakeIntervalMs, [this] { Retake(); });
}

void StopKeyHolder::Retake() {
  if (!holding_ || taken_) return;
  taken_ = desktop::TakeStopKey(on_press_);
  if (taken_) on_taken_again_();
}

void StopKeyHolder::GiveBack() {
  if (!holding_) return;
  holding_ = false;
  retake_.reset();
  if (taken_) desktop::GiveBackStopKey();
  taken_ = false;
}
