// The entry point of a program on GTK: its startup form is shown and the
// main loop runs until the program ends (forms::End leaves the process).
#include <gtk/gtk.h>

#include "platform/forms.hpp"
#include "platform/gtk/gtk_session.hpp"

int main(int argc, char** argv) {
  if (!gtk_backend::open_desktop(&argc, &argv)) return 1;
  const std::unique_ptr<forms::Form> startup = forms::CreateStartupForm();
  startup->Show();
  gtk_main();
  return 0;
}
