// A main-loop source that fires at an absolute monotonic time, to the
// microsecond: GLib's plain timeouts round to whole milliseconds and drift
// by a little each period.
#pragma once

#include <glib.h>

namespace gtk_backend {

// A source that calls `callback(data)` once the monotonic clock reaches
// `ready_us` (g_get_monotonic_time). The callback may set a new ready time
// and return G_SOURCE_CONTINUE, or G_SOURCE_REMOVE. Attached to the default
// main context; the caller owns the returned reference.
GSource* attach_ready_time_source(gint64 ready_us, GSourceFunc callback, gpointer data);

}  // namespace gtk_backend
