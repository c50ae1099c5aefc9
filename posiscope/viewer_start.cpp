/*
 * Turns the command line into a Startup: either a form to make, or a message already given to the
 * user and an exit status. In the second case make_form stays empty, which tells wWinMain to
 * return the status without running a message loop.
 */
#include "posiscope/viewer_start.hpp"

#include "posiscope/form1.hpp"

namespace {

constexpr const char* kHelp =
    "Usage: posiscope\n"
    "Shows the mouse cursor's position on the screen in a small window that\n"
    "stays above the other windows.\n"
    "\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Exit status 2: the command line was not understood.\n";
constexpr const char* kUsage = "Usage: posiscope | posiscope --help | posiscope --version\n";

forms::Startup ended(const std::string& text, forms::ConsoleStream stream, int exit_status) {
  forms::TellUser(text, stream, "Posiscope");
  forms::Startup startup;
  startup.exit_status = exit_status;
  return startup;
}

}  // namespace

// --help and --version answer wherever they stand, as Clickloom's do; any
// other argument is a usage error.
forms::Startup StartPosiscope(const std::vector<std::string>& arguments) {
  // The whole list is searched before anything is rejected, so "posiscope x --help" shows the help
  // and ends with 0. With both options present, the first one wins.
  for (const std::string& argument : arguments) {
    if (argument == "--help") return ended(kHelp, forms::ConsoleStream::Output, 0);
    if (argument == "--version") return ended("Posiscope 1.0\n", forms::ConsoleStream::Output, 0);
  }
  if (!arguments.empty()) {
    return ended("posiscope: '" + arguments.front() + "' is not understood\n" + kUsage,
                 forms::ConsoleStream::Error, 2);
  }
  forms::Startup startup;
  // The form is built only when wWinMain calls this.
  startup.make_form = [] { return std::make_unique<Form1>(); };
  return startup;
}
