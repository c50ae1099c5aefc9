// How long the main window keeps its user waiting, measured in the real
// program by a probe outside its event loop (answer_probe.hpp), each beside
// the reference of the same run:
// - Load List of 10, 250, 10 k, 100 k entries and the most a list may hold
//   into an empty list, a short one (10 entries) and a long one (100 k),
//   beside reading and parsing the same file alone;
// - Load List of the largest entry a file may hold, and of the largest
//   list (the most entries, each as long as the file's size allows), beside
//   the same;
// - Clear List and Delete in a list of the most entries;
// - Save List of the most entries from its dialog's answer, beside
//   formatting the list and saving its bytes alone.
// Figure names start with `prefix`, which tells backends apart.
#pragma once

#include <string>

#include "clickloom/frm_main.hpp"

namespace bench {

void PrintAnswerFigures(frmMain& form, const std::string& prefix, bool quick);
// Save List of the most entries from the user's Return in Save As to the file
// in place, less the same for 10 entries (which leaves the dialog's own work
// out), beside writing, flushing and renaming the same bytes into place.
void PrintSaveFromReturnFigures(frmMain& form, const std::string& prefix, bool quick);

}  // namespace bench
