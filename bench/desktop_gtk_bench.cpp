// The main program's figures on the real desktop (GTK 3 and X11), each with
// a reference run beside it in the same session: CPU share during a 10 s
// pause against the same pause waited out by spinning, as a plain reading of
// Delay does; lateness of a wait's end after 0.2 s, 1 s and 5 s against the
// system's sleep, and the single-precision quantum of the clock; then the
// figures of program_figures.hpp (playback, Start Loop, the list files).
// One JSON line per figure on standard output; --quick makes every run short.
#include <cstring>

#include "bench/delay_figures.hpp"
#include "bench/program_figures.hpp"
#include "platform/gtk/gtk_session.hpp"

int main(int argc, char** argv) {
  if (!gtk_backend::open_desktop(&argc, &argv)) return 1;
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  frmMain form;
  form.Show();
  forms::WaitEvents(0.5);  // the window shown and settled before anything is measured

  bench::PrintPauseFigures("", quick);
  bench::PrintLatenessFigures("", quick);
  bench::PrintProgramFigures(form, "", quick);
  return 0;
}
