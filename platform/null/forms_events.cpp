// Headless event loop: virtual time and scheduled user actions.
#include <algorithm>

#include "platform/common/backend.hpp"
#include "platform/null/null_state.hpp"

namespace null_backend {

std::pair<double, std::uint64_t> schedule(double time, std::function<void()> action) {
  auto& s = state();
  // The sequence number keeps keys unique, and actions due at the same time run in the order they
  // were scheduled.
  const std::pair key{time, s.next_sequence++};
  s.scheduled.emplace(key, std::move(action));
  return key;
}

void cancel(std::pair<double, std::uint64_t> key) { state().scheduled.erase(key); }

void run_due_actions() {
  auto& s = state();
  while (!s.scheduled.empty() && s.scheduled.begin()->first.first <= s.now) {
    auto action = std::move(s.scheduled.begin()->second);
    // Removed before it runs, so an action that pumps events itself is not run a second time.
    s.scheduled.erase(s.scheduled.begin());
    action();
  }
}

}  // namespace null_backend

namespace null_platform {

void at(double time, std::function<void()> action) {
  null_backend::schedule(time, std::move(action));
}
void after(double seconds, std::function<void()> action) {
  null_backend::schedule(now() + seconds, std::move(action));
}

std::uint64_t pump_runs() { return null_backend::state().pump_runs; }

void run_for(double seconds) {
  // A single wait stops at the first action due, so waits repeat until the deadline.
  const double deadline = now() + seconds;
  while (now() < deadline) forms::WaitEvents(deadline - now());
}

}  // namespace null_platform

namespace forms {

void backend::do_events() {
  ++null_backend::state().pump_runs;
  null_backend::run_due_actions();
}

void backend::wait_events(double max_seconds) {
  auto& s = null_backend::state();
  ++s.pump_runs;
  double until = s.now + std::max(0.0, max_seconds);
  // The clock jumps to the next action or the limit, whichever comes first: at 100 with a limit of
  // 5 and an action due at 102, it becomes 102.
  if (!s.scheduled.empty()) until = std::min(until, s.scheduled.begin()->first.first);
  // An overdue action has a time before now, and this keeps it from turning the clock back.
  s.now = std::max(s.now, until);
  null_backend::run_due_actions();
}

}  // namespace forms
