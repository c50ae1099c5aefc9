// Timers tick on absolute times, interval after interval, so that a 10 ms
// timer really gives 100 ticks a second.
#include "platform/gtk/gtk_forms.hpp"
#include "platform/gtk/ready_time_source.hpp"

namespace forms {
namespace {

gboolean on_due(gpointer data) {
  const auto* impl = static_cast<const Timer::Impl*>(data);
  if (!impl->form->Loaded()) return G_SOURCE_REMOVE;
  GSource* source = impl->source;
  const gint64 interval_us = gint64{impl->timer->Interval()} * 1000;
  const gint64 now = g_get_monotonic_time();
  gint64 next = g_source_get_ready_time(source) + interval_us;
  if (next <= now) next = now + interval_us;  // fell behind: no burst of catching up
  g_source_set_ready_time(source, next);
  impl->timer->Tick();
  return G_SOURCE_CONTINUE;
}

}  // namespace

Timer::Timer(Form& form, int interval_ms, std::function<void()> on_tick)
    : interval_ms_(interval_ms),
      on_tick_(std::move(on_tick)),
      impl_(std::make_unique<Impl>(Impl{this, &form, nullptr})) {
  impl_->source = gtk_backend::attach_ready_time_source(
      g_get_monotonic_time() + gint64{interval_ms} * 1000, on_due, impl_.get());
}

Timer::~Timer() {
  g_source_destroy(impl_->source);
  g_source_unref(impl_->source);
}

}  // namespace forms
