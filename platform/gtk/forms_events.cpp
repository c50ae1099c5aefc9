// The event pump, and the wait that blocks in the main loop instead of
// spinning until an event comes or the deadline passes.
#include "platform/common/backend.hpp"
#include "platform/gtk/deadline_source.hpp"

namespace forms {

void backend::do_events() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// One blocking turn of the main loop ends at the first event or at the
// deadline, whichever comes first.
void backend::wait_events(double max_seconds) {
  if (max_seconds > 0) {
    gtk_backend::arm_deadline(g_get_monotonic_time() + static_cast<gint64>(max_seconds * 1e6));
    g_main_context_iteration(nullptr, TRUE);
  }
  do_events();
}

}  // namespace forms
