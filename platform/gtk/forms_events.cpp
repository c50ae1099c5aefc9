// The event pump, and the wait that blocks in the main loop instead of
// spinning until an event comes or the deadline passes.
#include "platform/common/backend.hpp"
#include "platform/gtk/ready_time_source.hpp"

namespace forms {
namespace {

// Blocks in the main loop until a handler has run or `until_us` has come;
// true when the time came.
bool block_until(gint64 until_us) {
  bool time_came = false;
  GSource* deadline = gtk_backend::attach_ready_time_source(
      until_us,
      [](gpointer came) {
        *static_cast<bool*>(came) = true;
        return G_SOURCE_REMOVE;
      },
      &time_came);
  g_main_context_iteration(nullptr, TRUE);
  g_source_destroy(deadline);
  g_source_unref(deadline);
  return time_came;
}

}  // namespace

void backend::do_events() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

void backend::wait_events(double max_seconds) {
  if (max_seconds > 0) {
    const gint64 now = g_get_monotonic_time();
    const gint64 deadline = now + static_cast<gint64>(max_seconds * 1e6);
    // Linux lets a poll end up to 0.1 % of its timeout late (5 ms in a 5 s
    // pause): block until a little before the deadline, then wait out the
    // rest in a short poll, whose slack is a few microseconds.
    const gint64 lead = (deadline - now) / 250;
    if (block_until(deadline - lead) && lead > 0) block_until(deadline);
  }
  do_events();
}

}  // namespace forms
