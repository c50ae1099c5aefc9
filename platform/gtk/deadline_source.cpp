#include "platform/gtk/deadline_source.hpp"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace gtk_backend {
namespace {

int deadline_timer = -1;

// The timer came: it is read so that it no longer wakes the loop.
gboolean dispatch(GSource*, GSourceFunc, gpointer) {
  std::uint64_t expirations = 0;
  [[maybe_unused]] const ssize_t read_size = read(deadline_timer, &expirations, sizeof expirations);
  return G_SOURCE_CONTINUE;
}

// No prepare or check: the timer's file descriptor alone makes it due.
GSourceFuncs deadline_funcs = {nullptr, nullptr, dispatch, nullptr, nullptr, nullptr};

}  // namespace

bool attach_deadline_source() {
  // g_get_monotonic_time reads CLOCK_MONOTONIC.
  deadline_timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (deadline_timer < 0) return false;
  GSource* source = g_source_new(&deadline_funcs, sizeof(GSource));
  g_source_add_unix_fd(source, deadline_timer, G_IO_IN);
  // Its dispatch runs no handler, so it need not be kept from recursing;
  // a source that is must leave the poll and join it again on every
  // dispatch, waking the loop twice for nothing.
  g_source_set_can_recurse(source, TRUE);
  g_source_attach(source, nullptr);
  g_source_unref(source);  // the main context keeps it for the program's life
  return true;
}

void arm_deadline(gint64 until_us) {
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(until_us / G_USEC_PER_SEC);
  when.it_value.tv_nsec = static_cast<long>(until_us % G_USEC_PER_SEC) * 1000;
  timerfd_settime(deadline_timer, TFD_TIMER_ABSTIME, &when, nullptr);
}

}  // namespace gtk_backend
