// The headless backend: forms.hpp and desktop.hpp in memory, for the unit,
// program and contract tests. This header holds its shared state and the
// native side of its controls.
//
// Where it differs from gtk/ and win32/: nothing is drawn and no placement is
// worked out; time is virtual and passes only while the program waits; the
// dialogs take their answers from the test's script; every desktop call is
// logged instead of done; End unwinds back to the test (ProgramEnded), and
// the console is two strings. The test reads and drives all of it through
// null_platform.hpp.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.hpp"
#include "platform/null/null_platform.hpp"

namespace null_backend {

struct State {
  double now = 0;
  std::uint64_t pump_runs = 0;
  double step_after_next_reading = 0;
  std::uint64_t next_sequence = 0;
  // Scheduled actions by (time, order of scheduling).
  std::map<std::pair<double, std::uint64_t>, std::function<void()>> scheduled;
  std::deque<std::optional<std::string>> input_answers;
  std::deque<std::optional<std::string>> file_answers;
  std::vector<null_platform::DialogCall> dialogs;
  std::vector<null_platform::MouseCall> mouse;
  double hold_next_dialog = 0;
  std::uint64_t dialog_cancels = 0;  // each CancelDialogs ends the dialogs open then
  std::vector<std::pair<const forms::Form*, std::string>> window_captions;
  std::function<void()> stop_key_handler;  // set while the stop key is taken
  bool stop_key_held_elsewhere = false;
  bool stop_key_held_for_session = false;                 // by another playing program
  std::vector<std::string> stop_key_sets_held_elsewhere;  // "Alt+Esc"
  desktop::StopKeyReach stop_key_reach = desktop::StopKeyReach::Everywhere;
  bool stop_key_binds_later = false;
  bool stop_key_asked = false;                 // asked while binds_later, until given back
  std::function<void()> session_stop_handler;  // set while this program listens
  int other_playbacks = 0;                     // other programs of the session that listen
  bool session_unreachable = false;
  std::function<void(const desktop::MouseButtonPress&)> button_press_handler;  // set while watched
  bool button_presses_hidden = false;
  std::vector<null_platform::WindowPosCall> window_pos;
  std::vector<null_platform::StartCall> started;
  std::vector<null_platform::CaptionWrite> label_captions;
  std::int32_t cursor_x = 0;
  std::int32_t cursor_y = 0;
  bool cursor_pos_fails = false;
  bool cursor_out_of_sight = false;
  struct Pick {
    desktop::PointPick result = desktop::PointPick::Unavailable;
    std::int32_t x = 0, y = 0;
  } next_pick;
  int point_picks = 0;
  desktop::InputPaths input_paths{"null", "recorded", "", "Esc", "everywhere", ""};
  std::function<void(const desktop::ClickPathBreak&)> click_path_break_handler;
  double consent_given_at = 0;  // the virtual time the desktop consents to clicks
  bool start_fails = false;
  bool no_console = false;
  std::string console_output;
  std::string console_errors;
  std::string program_directory;
  std::vector<forms::Form*> forms;  // every form object alive, loaded or not
};

State& state();

// Schedules an action and returns its key, so that it can be cancelled.
std::pair<double, std::uint64_t> schedule(double time, std::function<void()> action);
void cancel(std::pair<double, std::uint64_t> key);
// Runs every action due by the current virtual time.
void run_due_actions();

// The next scripted answer of a dialog; none scripted fails the test.
std::optional<std::string> next_answer(std::deque<std::optional<std::string>>& answers,
                                       const std::string& what);
// A dialog that the test holds open runs its modal loop until its time is up
// or CancelDialogs ends it; true when it was cancelled.
bool cancelled_while_open();

}  // namespace null_backend

namespace forms {

struct Container::Impl {};

struct Form::Impl {
  bool shown = false;
  const Control* focus = nullptr;         // where the user put the keyboard focus
  CommandButton* focus_button = nullptr;  // the same, when it is a command button
};

struct Frame::Impl {};
struct Image::Impl {};
struct CommandButton::Impl {};

struct Label::Impl {
  std::string caption;
};

struct TextBox::Impl {
  std::string text;
};

struct DropDownList::Impl {
  std::vector<std::string> items;
  int index = -1;
};

struct ListBox::Impl {
  const std::vector<std::string>* entries;
  int count = 0;  // how many of them it shows
  int index = -1;
  int top = 0;  // the first row in sight, as a scroll bar would leave it
};

struct Timer::Impl {
  Form* form;
  std::pair<double, std::uint64_t> next_tick;
};

}  // namespace forms
