// What a recording of the user's clicks costs while nothing is clicked, the
// same on every backend: the GUI thread's CPU share with the main window
// waiting idle, and with a recording running (F9), the pointer moving over
// the screen and across the window meanwhile as a user's hand would.
#pragma once

#include <functional>
#include <string>

#include "clickloom/frm_main.hpp"

namespace bench {

// idle_window_cpu and idle_recording_cpu (prefixed), in %; `move_pointer`
// puts the pointer at a point, from a thread of its own. Nothing is printed
// for the recording when it could not start.
void PrintRecordingFigures(frmMain& form, const std::string& prefix,
                           const std::function<void(int x, int y)>& move_pointer, bool quick);

}  // namespace bench
