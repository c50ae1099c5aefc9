// The test API of the headless backend: a virtual clock, scripted dialogs,
// scheduled user actions and logs of everything the program asked of the
// desktop. Program tests read like the user's story with it:
//   null_platform::answer_input_box("3");
//   form.cmdStart.Click();
//   EXPECT_EQ(null_platform::mouse_log().size(), 9u);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.hpp"
#include "platform/forms.hpp"

namespace null_platform {

// Thrown by forms::End(): the program ends by unwinding back to the test.
struct ProgramEnded {
  int exit_status = 0;
};

// A fresh desktop: the clock at 10:00:00, no scripted answers, empty logs,
// the cursor at (0, 0), every platform call succeeding.
void reset();

// The virtual clock. Time passes only in WaitEvents and run_for.
void set_clock(double seconds_since_midnight);  // also to set it back
double now();                                   // virtual seconds, never wrapping
// The clock jumps ahead just after its next reading, as a clock step or a
// stall between two readings of a wait would make it.
void step_clock_after_next_reading(double seconds);

// A user action that happens when the virtual time reaches `time` inside a
// wait (or run_for); handlers it runs may wait in turn.
void at(double time, std::function<void()> action);
void after(double seconds, std::function<void()> action);
// The event loop for `seconds` of virtual time: timers and scheduled actions.
void run_for(double seconds);
// How many times DoEvents or WaitEvents ran since the last reset: unchanged,
// no handler can have run in between.
std::uint64_t pump_runs();

// Answers for the next modal dialogs, in order. An unscripted input box or
// file dialog fails the test.
void answer_input_box(std::string text);
void cancel_input_box();
// The answer pasted into the field, as the field keeps it (its first line).
void paste_into_input_box(const std::string& text);
void answer_file_dialog(std::string path);
void cancel_file_dialog();
// The next dialog stays open for `seconds` of virtual time before its answer,
// with the event pump running as in a real modal loop; forms::CancelDialogs
// ends it at once, as Cancel.
void hold_next_dialog(double seconds);

struct DialogCall {
  enum class Kind { MsgBox, InputBox, ShowOpen, ShowSave } kind;
  std::string prompt;  // the file filter for file dialogs
  int style = 0;
  std::string title;
  double time = 0;
};
const std::vector<DialogCall>& dialogs();
std::vector<DialogCall> message_boxes();

struct MouseCall {
  enum class Kind { Move, Button } kind;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t flags = 0;  // button calls: the mouse_event flags
  std::uint32_t data = 0;
  std::uintptr_t extra_info = 0;
  double time = 0;
};
const std::vector<MouseCall>& mouse_log();
void set_cursor_pos_fails(bool fails);
void move_cursor(std::int32_t x, std::int32_t y);  // the user moving the mouse
// The pointer where the desktop lets the program not read it (GetCursorPos
// fails, CursorOutOfSight); how the next point pick ends (the user clicking
// at (x, y), pressing Esc, or no pick offered: the default), and how many
// picks were opened so far.
void hide_cursor(bool hidden);
void answer_point_pick(desktop::PointPick result, std::int32_t x = 0, std::int32_t y = 0);
int point_picks();
// A desktop where no program may click; `why_not` is what it lacks.
void set_no_click_path(const std::string& why_not);
// A desktop that asks the user first: the click path awaits consent until
// `seconds` of virtual time from now.
void consent_after(double seconds);
// The desktop breaking the click path (see desktop::ClickPathBreak): the
// program's listener runs at once; false when none listens.
bool break_click_path(const desktop::ClickPathBreak& why);

struct WindowPosCall {
  forms::NativeHandle window;
  std::intptr_t insert_after;
  std::int32_t x, y, cx, cy;
  std::uint32_t flags;
};
const std::vector<WindowPosCall>& window_pos_log();
bool is_topmost(const forms::Form& form);
bool is_shown(const forms::Form& form);
// Every caption written into the form's window title, in order.
std::vector<std::string> captions_written(const forms::Form& form);

// The stop key: whether the program holds it now; another program holding
// it, so that taking it fails (another playing program of the session that
// took it for the session, `for_session`); other programs holding Esc with
// some modifiers ("Alt+Esc"), which the program then goes without; the user
// pressing it wherever the focus is, true when it reached the program (only
// while taken).
bool stop_key_taken();
void hold_stop_key_elsewhere(bool held, bool for_session = false);
void hold_stop_key_sets_elsewhere(std::vector<std::string> sets);
bool press_stop_key();
// The program runs where its stop key misses some windows (the Windows build
// under Wine, a Wayland desktop with no layer shell).
void set_stop_key_reach(desktop::StopKeyReach reach);
// The desktop binds the key later (a portal's shortcut): while `later`, a
// take only asks and takes nothing; whether a request is still open (asked
// and not given back).
void bind_stop_key_later(bool later);
bool stop_key_asked();

// The desktop session's other playing programs: how many listen for a stop
// now (each told one stops listening); another program of the session
// stopping this one, true when it listened; the session out of reach (no
// display).
void set_other_playbacks(int count);
int other_playbacks();
bool stop_from_another_program();
void set_session_unreachable(bool unreachable);

// The desktop's button presses: the user pressing a button at a point
// (the cursor goes there first), true when a watch of the program saw it;
// a session that shows the program no other program's input, as Wayland.
bool press_button(desktop::MouseButtonPress::Button button, std::int32_t x, std::int32_t y);
bool watching_button_presses();
void hide_button_presses(bool hidden);

// The desktop asks to close the form, as its close box or a window manager does.
void request_close(forms::Form& form);

// A list box as the user sees it: the text shown in a row (empty outside
// its rows), the row at the top of its sight, and the user scrolling it.
std::string shown_text(const forms::ListBox& list, int row);
int top_row(const forms::ListBox& list);
void scroll_to(forms::ListBox& list, int row);

struct StartCall {
  std::string path;
  int show_command;
};
const std::vector<StartCall>& started_programs();
void set_start_fails(bool fails);

// Starts a program as a desktop backend's entry point does: its startup form
// is made and shown, then its once-shown step runs. The exit status is there
// when the program ended, at once or by End; the form is there when one was
// made, ended or not.
struct Started {
  std::unique_ptr<forms::Form> form;
  std::optional<int> exit_status;
};
Started start_program(const forms::Startup& startup);

// What the program wrote to its console. Without one (as a Windows program
// started from its icon has none) WriteToConsole fails.
const std::string& console_output();
const std::string& console_errors();
void set_no_console(bool none);

// Every caption written to a label (an unchanged one is not written again).
struct CaptionWrite {
  const forms::Label* label;
  std::string caption;
  double time = 0;
};
const std::vector<CaptionWrite>& caption_log();

// The keyboard focus as the user moves it (a click into a control, Tab).
// Each form keeps its own, as the real backends keep it over dialogs and
// over other programs' windows.
void focus(forms::Control& control);
void focus(forms::CommandButton& button);
const forms::Control* focused(const forms::Form& form);
// The user pressing Enter: it presses the command button that has the focus.
void press_enter(forms::Form& form);

// The user typing into a text box: characters beyond its MaxLength are refused.
void type_into(forms::TextBox& box, const std::string& text);

}  // namespace null_platform
