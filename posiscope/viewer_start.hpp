// How the viewer starts: its only window, or an answer to --help or
// --version, given as Clickloom gives its own.
#pragma once

#include <string>
#include <vector>

#include "platform/forms.hpp"

forms::Startup StartPosiscope(const std::vector<std::string>& arguments);
