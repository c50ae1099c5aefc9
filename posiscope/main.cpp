// The viewer starts with its only window; it reads no command line.
#include "posiscope/form1.hpp"

forms::Startup forms::StartProgram(const std::vector<std::string>&) {
  forms::Startup startup;
  startup.make_form = [] { return std::make_unique<Form1>(); };
  return startup;
}
