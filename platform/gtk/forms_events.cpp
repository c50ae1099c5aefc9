// The event pump, and the wait that blocks in the main loop instead of
// spinning until an event comes or the deadline passes.
#include "platform/common/backend.hpp"
#include "platform/gtk/ready_time_source.hpp"

namespace forms {

void backend::do_events() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

void backend::wait_events(double max_seconds) {
  if (max_seconds > 0) {
    const auto wait_us = static_cast<gint64>(max_seconds * 1e6);
    GSource* deadline = gtk_backend::attach_ready_time_source(
        g_get_monotonic_time() + wait_us, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr);
    g_main_context_iteration(nullptr, TRUE);
    g_source_destroy(deadline);
    g_source_unref(deadline);
  }
  do_events();
}

}  // namespace forms
