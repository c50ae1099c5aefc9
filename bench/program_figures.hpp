// The main program's figures on a real desktop, the same on every backend,
// each with a reference run beside it in the same session:
// - CPU share during a 60-click playback, against the same clicks waited
//   out by spinning, and the time from each cursor move to its button press
//   as a watcher outside the program's code sees it, for both runs;
// - Start Loop with 2,147,483,647 over an empty list and a list of
//   unplayable entries, against a count of 1;
// - Load List and Save List of 1 k, 10 k and 100 k entries, against plain
//   reads and writes of the same bytes and, where the backend gives one, a
//   bare save that walks the toolkit's own list stores.
// Commands are timed from the moment their dialog is answered. Figure names
// start with `prefix`, which tells backends apart.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "clickloom/core/action_list_file.hpp"
#include "clickloom/frm_main.hpp"

namespace bench {

// Both lists of the form hold `codes`, as a Load List of them leaves them,
// and the window has settled on them.
void FillCodes(frmMain& form, const std::vector<std::string>& codes);

// The toolkit doing Save List's work alone: the lists written to `path` from
// list stores of its own; `synced` adds what a save that never loses a list
// needs too (the bytes on the disk under a new name, then renamed into place).
using BareSave = std::function<void(const std::string& path, bool synced)>;
// Fills the toolkit's stores with `lists`, untimed, and gives their save.
using BareSaveOf = std::function<BareSave(const action_list_file::Lists& lists)>;

void PrintProgramFigures(frmMain& form, const std::string& prefix, bool quick,
                         const BareSaveOf& bare_save_of = {});
// The 60-click playback's figures alone.
void PrintPlaybackFigures(frmMain& form, const std::string& prefix, bool quick);
// The Load List and Save List figures alone.
void PrintListFileFigures(frmMain& form, const std::string& prefix, bool quick,
                          const BareSaveOf& bare_save_of = {});

}  // namespace bench
