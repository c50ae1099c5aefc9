// The probe's loop, the same on every desktop; each desktop asks its own way.
#include "bench/answer_probe.hpp"

#include "bench/figures.hpp"

namespace bench {

namespace {
// An answer this quick means the window was idle when asked.
constexpr double kPromptSeconds = 0.005;
constexpr double kGiveUpSeconds = 30;
}  // namespace

void AnswerProbe::Start() {
  answered_promptly_ = false;
  started_ = MonotonicSeconds();
  asker_ = std::thread([this] { ask_until_prompt(); });
}

void AnswerProbe::ask_until_prompt() {
  for (;;) {
    const double asked = MonotonicSeconds();
    const bool answered = ask(*connection_, kGiveUpSeconds);
    answered_ = MonotonicSeconds();
    if (!answered || answered_ - asked <= kPromptSeconds || answered_ - started_ > kGiveUpSeconds) {
      break;
    }
  }
  answered_promptly_ = true;
}

double AnswerProbe::Wait() {
  while (!answered_promptly_) forms::WaitEvents(0.001);
  asker_.join();
  return answered_ - started_;
}

}  // namespace bench
