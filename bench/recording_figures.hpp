// What a recording of the user's clicks costs while nothing is clicked, the
// same on every backend: the GUI thread's CPU share with the main window
// waiting idle, and with a recording running (F9), the pointer moving over
// the screen and across the window meanwhile as a user's hand would.
#pragma once

#include <string>

#include "clickloom/frm_main.hpp"

namespace bench {

// idle_window_cpu and idle_recording_cpu (prefixed), in %, with the pointer
// moved by another process (bench_pointer_mover, beside this program).
// Nothing is printed when the mover could not start, nor for the recording
// when it could not start.
void PrintRecordingFigures(frmMain& form, const std::string& prefix, bool quick);

}  // namespace bench
