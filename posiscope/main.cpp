// The viewer starts with its only window, as its command line asks.
#include "posiscope/viewer_start.hpp"

forms::Startup forms::StartProgram(const std::vector<std::string>& arguments) {
  return StartPosiscope(arguments);
}
