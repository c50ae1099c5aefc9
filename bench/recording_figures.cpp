#include "bench/recording_figures.hpp"

#include <vector>

#include "bench/figures.hpp"
#include "bench/outside_pointer_mover.hpp"

namespace bench {
namespace {

// The main window's client area starts at 105 pixels from the top at 96 dpi.
constexpr int kAcrossTheWindow = 200;

// The GUI thread's: the one that the recording's hook or events wake.
double idle_cpu_share(double seconds) {
  const double cpu = ThreadCpuSeconds();
  const double start = MonotonicSeconds();
  for (double now = start; now < start + seconds; now = MonotonicSeconds()) {
    forms::WaitEvents(start + seconds - now);
  }
  return 100 * (ThreadCpuSeconds() - cpu) / (MonotonicSeconds() - start);
}

}  // namespace

void PrintRecordingFigures(frmMain& form, const std::string& prefix, bool quick) {
  const double seconds = quick ? 1 : 10;
  std::vector<double> window, recording;
  bool recorded = true;
  {
    const OutsidePointerMover mover(kAcrossTheWindow);
    if (!mover.moving()) return;
    for (int run = 0; run < (quick ? 1 : 3); ++run) {
      window.push_back(idle_cpu_share(seconds));
      form.KeyDown(forms::kKeyF9, false);
      recorded = recorded && form.Caption() != form.form_design().caption;
      recording.push_back(idle_cpu_share(seconds));
      form.KeyDown(forms::kKeyF9, false);
    }
  }
  PrintFigure(prefix + "idle_window_cpu", "%", window);
  if (recorded) PrintFigure(prefix + "idle_recording_cpu", "%", recording);
}

}  // namespace bench
