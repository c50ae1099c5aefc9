// Action lists of any length, as a user builds them, for the benchmarks.
#pragma once

#include <cstddef>

#include "clickloom/core/action_list_file.hpp"

namespace bench {

// `count` actions cycling through the four kinds, composed as Add Action
// composes them, with coordinates of every width.
action_list_file::Lists ActionLists(std::size_t count);

}  // namespace bench
