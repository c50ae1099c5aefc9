// Headless timers: each tick is an action on the virtual clock, and it
// schedules the next one before it runs.
#include "platform/null/null_state.hpp"

namespace forms {
namespace {

void schedule_tick(Timer& timer, Timer::Impl& impl) {
  impl.next_tick =
      null_backend::schedule(null_platform::now() + timer.Interval() / 1000.0, [&timer, &impl] {
        if (!impl.form->Loaded()) return;
        schedule_tick(timer, impl);
        timer.Tick();
      });
}

}  // namespace

Timer::Timer(Form& form, int interval_ms, std::function<void()> on_tick)
    : interval_ms_(interval_ms), on_tick_(std::move(on_tick)), impl_(std::make_unique<Impl>()) {
  impl_->form = &form;
  schedule_tick(*this, *impl_);
}

Timer::~Timer() { null_backend::cancel(impl_->next_tick); }

}  // namespace forms
