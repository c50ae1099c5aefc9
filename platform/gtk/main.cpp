// The entry point of a program on GTK: the program reads its command line,
// then its startup form is shown and the main loop runs until the program
// ends (forms::End leaves the process).
#include <gtk/gtk.h>
#include <signal.h>

#include "platform/forms.hpp"
#include "platform/gtk/gtk_session.hpp"

namespace {

struct ShownStep {
  const forms::Startup* startup;
  forms::Form* form;
};

// Runs once the main loop runs, after the window's first events.
gboolean run_once_shown(gpointer data) {
  const auto* step = static_cast<const ShownStep*>(data);
  step->startup->once_shown(*step->form);
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past a file size limit fails instead of ending the program.
  signal(SIGXFSZ, SIG_IGN);
  const forms::Startup startup = forms::StartProgram({argv + 1, argv + argc});
  if (!startup.make_form && !startup.on_desktop) return startup.exit_status;
  // The arguments are the program's alone: GTK is given none to read.
  int gtk_argc = 1;
  char** gtk_argv = argv;
  if (startup.make_form) gtk_backend::start_reading_fonts();
  if (!gtk_backend::open_desktop(&gtk_argc, &gtk_argv)) return startup.exit_status_without_desktop;
  if (startup.on_desktop) return startup.on_desktop();
  const std::unique_ptr<forms::Form> form = startup.make_form();
  form->Show();
  ShownStep step{&startup, form.get()};
  if (startup.once_shown) g_idle_add(run_once_shown, &step);
  gtk_main();
  return 0;
}
