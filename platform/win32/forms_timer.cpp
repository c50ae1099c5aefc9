// Timers tick as WM_TIMER messages of their form's window, so they stop
// when the window goes.
#include "platform/win32/win32_forms.hpp"

namespace forms {

Timer::Timer(Form& form, int interval_ms, std::function<void()> on_tick)
    : interval_ms_(interval_ms), on_tick_(std::move(on_tick)), impl_(std::make_unique<Impl>()) {
  impl_->form = &form;
  impl_->id = ++form.impl().last_timer_id;
  form.impl().timers[impl_->id] = this;
  SetTimer(form.impl().window, impl_->id, static_cast<UINT>(interval_ms), nullptr);
}

Timer::~Timer() {
  Form::Impl& form = impl_->form->impl();
  if (form.window) KillTimer(form.window, impl_->id);
  form.timers.erase(impl_->id);
}

}  // namespace forms
