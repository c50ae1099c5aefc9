// Posiscope's figures on the real desktop (GTK 3 and X11): how many times a
// second its labels show a new position while the pointer keeps moving, and
// the CPU share of its window thread with the pointer still and moving. The
// references, in the same session: a bare 10 ms GLib timer's ticks a second,
// and the CPU share of that timer alone. One JSON line per figure.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gtk/gtk.h>

#include <cstring>
#include <string>

#include "bench/figures.hpp"
#include "bench/pointer_mover.hpp"
#include "platform/gtk/gtk_session.hpp"
#include "posiscope/form1.hpp"

namespace {

using bench::MonotonicSeconds;
using bench::PrintFigure;
using bench::ThreadCpuSeconds;

// Runs the main loop for `seconds` and gives the window thread's CPU share.
double loop_cpu_share(double seconds) {
  const double cpu = ThreadCpuSeconds();
  const double start = MonotonicSeconds();
  while (MonotonicSeconds() - start < seconds) g_main_context_iteration(nullptr, TRUE);
  return 100 * (ThreadCpuSeconds() - cpu) / (MonotonicSeconds() - start);
}

gboolean count_tick(gpointer ticks) {
  ++*static_cast<int*>(ticks);
  return G_SOURCE_CONTINUE;
}

struct CaptionWatch {
  const forms::Label* label;
  std::string last;
  int changes = 0;
};

gboolean watch_caption(gpointer data) {
  auto& watch = *static_cast<CaptionWatch*>(data);
  const std::string caption = watch.label->Caption();
  if (caption != watch.last) ++watch.changes;
  watch.last = caption;
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_backend::open_desktop(&argc, &argv)) return 1;
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const double seconds = quick ? 1 : 10;
  const int runs = quick ? 1 : 3;

  std::vector<double> timer_cpu, timer_ticks;
  for (int run = 0; run < runs; ++run) {
    int ticks = 0;
    const guint timer = g_timeout_add(10, count_tick, &ticks);
    timer_cpu.push_back(loop_cpu_share(seconds));
    g_source_remove(timer);
    timer_ticks.push_back(ticks / seconds);
  }

  Form1 form;
  form.Show();
  std::vector<double> still_cpu, moving_cpu, updates;
  for (int run = 0; run < runs; ++run) still_cpu.push_back(loop_cpu_share(seconds));
  Display* mover_display = XOpenDisplay(nullptr);  // a connection of the mover's own
  {
    bench::PointerMover mover([mover_display](int x, int y) {
      XTestFakeMotionEvent(mover_display, DefaultScreen(mover_display), x, y, CurrentTime);
      XFlush(mover_display);
    });
    for (int run = 0; run < runs; ++run) moving_cpu.push_back(loop_cpu_share(seconds));
    for (int run = 0; run < runs; ++run) {
      CaptionWatch watch{&form.lblXpos, form.lblXpos.Caption()};
      const guint watcher = g_timeout_add(1, watch_caption, &watch);
      loop_cpu_share(seconds);
      g_source_remove(watcher);
      updates.push_back(watch.changes / seconds);
    }
  }
  XCloseDisplay(mover_display);
  PrintFigure("posiscope_updates", "/s", updates);
  PrintFigure("posiscope_updates_timer", "/s", timer_ticks);
  PrintFigure("posiscope_cpu_still", "%", still_cpu);
  PrintFigure("posiscope_cpu_moving", "%", moving_cpu);
  PrintFigure("posiscope_cpu_timer", "%", timer_cpu);
  return 0;
}
