// The deadline of a wait in the main loop, kept by a timer file descriptor:
// the kernel ends it on time to a few microseconds, where a poll's own
// timeout may end up to 0.1 % late (5 ms after a 5 s pause), so that one
// blocking turn of the loop is enough for a wait.
#pragma once

#include <glib.h>

namespace gtk_backend {

// Attaches the deadline's source to the main loop; false when the system
// gives no timer.
bool attach_deadline_source();

// Makes the main loop wake at `until_us` (g_get_monotonic_time) at the
// latest, replacing the deadline set before (a nested wait sets its own).
// The wakeup counts as a dispatched event.
void arm_deadline(gint64 until_us);

}  // namespace gtk_backend
