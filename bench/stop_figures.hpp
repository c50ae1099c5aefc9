// How soon Esc ends a running playback, the same on every backend: the
// milliseconds from the key's press, sent as real input, to the return of
// frmMain::Play, stopped in a pause and in a click's settle; and the same
// from the start of `clickloom --stop`, another process, to that return.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "clickloom/frm_main.hpp"

namespace bench {

// stop_in_pause and stop_in_settle (prefixed), `press_escape` sending the
// key as the keyboard would; `arrival`, when the backend can tell it, gives
// the time the key reached the program (stop_*_after_arrival then follow).
void PrintStopFigures(frmMain& form, const std::string& prefix,
                      const std::function<void()>& press_escape,
                      const std::function<double()>& arrival, bool quick);

// stop_by_command_in_pause and stop_by_command_in_settle (prefixed),
// `start_stop_command` starting `clickloom --stop` and returning at once.
void PrintStopCommandFigures(frmMain& form, const std::string& prefix,
                             const std::function<void()>& start_stop_command, bool quick);

}  // namespace bench
