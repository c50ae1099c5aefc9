// The main program starts with its main window, as its command line asks.
#include "clickloom/program_start.hpp"

forms::Startup forms::StartProgram(const std::vector<std::string>& arguments) {
  return StartClickloom(arguments);
}
