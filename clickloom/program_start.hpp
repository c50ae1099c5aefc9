// How the main program starts, as its command line asks.
#pragma once

#include <string>
#include <vector>

#include "platform/forms.hpp"

forms::Startup StartClickloom(const std::vector<std::string>& arguments);
