// The stop key (Esc) taken from the whole desktop for one run of the
// program (a playback, a recording of clicks), and given back at its end.
// While another program holds the key, or some of its modifier sets, it is
// asked for again every kRetakeIntervalMs, and the owner is told whenever
// more of it is taken, so that its caption says so.
#pragma once

#include <functional>
#include <memory>

#include "platform/desktop.hpp"
#include "platform/forms.hpp"

class StopKeyHolder {
 public:
  // Four times a second, and more.
  static constexpr int kRetakeIntervalMs = 200;

  // `on_press` runs at each press of the taken key; `on_taken_again` when
  // the key, or a set of its modifiers, held elsewhere at first, has been
  // taken.
  StopKeyHolder(forms::Form& window, std::function<void()> on_press,
                std::function<void()> on_taken_again,
                desktop::StopKeyFor for_whom = desktop::StopKeyFor::ThisProgram)
      : window_(window),
        on_press_(std::move(on_press)),
        on_taken_again_(std::move(on_taken_again)),
        for_whom_(for_whom) {}
  ~StopKeyHolder() { GiveBack(); }
  StopKeyHolder(const StopKeyHolder&) = delete;
  StopKeyHolder& operator=(const StopKeyHolder&) = delete;

  // Takes the key, or keeps asking for it until GiveBack.
  void Take();
  // Asks again at once for what is not taken (a playback's pass begins).
  void Retake();
  // Gives it back; nothing when it is not held.
  void GiveBack();
  bool Taken() const { return state_.taken; }
  // What was taken, and what other programs hold.
  const desktop::StopKeyTaken& State() const { return state_; }

 private:
  forms::Form& window_;
  std::function<void()> on_press_;
  std::function<void()> on_taken_again_;
  desktop::StopKeyFor for_whom_;
  bool holding_ = false;  // between Take and GiveBack
  desktop::StopKeyTaken state_;
  std::unique_ptr<forms::Timer> retake_;
};
