// The main program's figures on a real desktop, the same on every backend,
// each with a reference run beside it in the same session:
// - CPU share during a 60-click playback, against the same clicks waited
//   out by spinning, and the time from each cursor move to its button press
//   as a watcher outside the program's code sees it, for both runs;
// - Start Loop with 2,147,483,647 over an empty list and a list of
//   unplayable entries, against a count of 1;
// - Load List and Save List of 1 k, 10 k and 100 k entries, against plain
//   reads and writes of the same bytes.
// Commands are timed from the moment their dialog is answered. Figure names
// start with `prefix`, which tells backends apart.
#pragma once

#include <string>

#include "clickloom/frm_main.hpp"

namespace bench {

void PrintProgramFigures(frmMain& form, const std::string& prefix, bool quick);

}  // namespace bench
