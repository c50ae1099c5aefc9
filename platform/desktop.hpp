// The desktop services that both programs use: the system cursor and mouse
// buttons, a window's place in the Z order, the clock, the program's own
// directory and the start of another program.
//
// The cursor, button and window calls keep the Windows user32 names, argument
// order and flag values on every platform; each backend maps them onto its
// own system (XTest and Xlib on X11, a log on the null backend).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms.hpp"

namespace desktop {

inline constexpr std::uint32_t MOUSEEVENTF_LEFTDOWN = 0x0002;
inline constexpr std::uint32_t MOUSEEVENTF_LEFTUP = 0x0004;
inline constexpr std::uint32_t MOUSEEVENTF_RIGHTDOWN = 0x0008;
inline constexpr std::uint32_t MOUSEEVENTF_RIGHTUP = 0x0010;

inline constexpr std::intptr_t HWND_TOPMOST = -1;
inline constexpr std::intptr_t HWND_NOTOPMOST = -2;
inline constexpr std::uint32_t SWP_NOSIZE = 0x0001;
inline constexpr std::uint32_t SWP_NOMOVE = 0x0002;

struct POINT {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Puts the system cursor on a screen point; nonzero on success.
std::int32_t SetCursorPos(std::int32_t x, std::int32_t y);
// Sends one mouse event. With only button flags it is a pure button event at
// the cursor's current position: dx and dy cause no movement.
void mouse_event(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                 std::uintptr_t extra_info);
// Fills point with the cursor's position in screen pixels; nonzero on success.
std::int32_t GetCursorPos(POINT* point);
// After a failed GetCursorPos: true when the desktop keeps the pointer out of
// this program's sight (on Wayland, while it is over no X11 window), so that
// no number shown for it would be true.
bool CursorOutOfSight();

// Where the pointer cannot be read, the user shows a point instead: a
// transparent overlay with a cross-hair over every output takes the next
// click, which reaches no program, and gives its point as GetCursorPos
// would; Esc cancels. Runs the event pump until then. Unavailable where the
// desktop lets no program lay such an overlay (or the pointer can be read).
enum class PointPick { Picked, Cancelled, Unavailable };
PointPick PickPoint(POINT* point);

// How this program reaches the desktop it runs on, for `clickloom --check`
// and for a playback on a desktop where no program may click. Found when
// the program opens the desktop, without asking the user anything; a click
// path that fails later (the portal gone while it asks) leaves `clicks`
// empty from then on. A consent the user refused keeps `clicks` and puts
// the refusal into `no_clicks`, for the playback it ends; the next asks again.
struct InputPaths {
  std::string session;    // the kind of session: "X11", "Wayland (sway)", "Windows"
  std::string clicks;     // how clicks are sent; empty when no program may click here
  std::string no_clicks;  // with no clicks: the desktop and what it lacks, for the user
  std::string stop;       // what stops a playback
  std::string pointer;    // where Posiscope sees the pointer
  std::string consent;    // where a path asks the desktop first: whether the user is asked
};
const InputPaths& DesktopInputPaths();

// Gets the click path ready for a playback that clicks. Where the desktop
// must consent first (the remote-desktop portal), the first call asks it
// and returns AwaitingConsent at once; the answer comes through the event
// pump, so the caller waits in the pump (forms::WaitEvents) and asks again.
// Unavailable when no program may click here (DesktopInputPaths().no_clicks says why).
enum class ClickPathState { Ready, AwaitingConsent, Unavailable };
ClickPathState PrepareClickPath();

// Why clicks cannot go on in the middle of a playback: the desktop ended its
// remote control (the portal's session closed, the portal or its backend
// gone, a pointer event refused), or a point lies on a monitor that the
// user did not share. `why` is the sentence for the user. The next
// PrepareClickPath asks the desktop again.
struct ClickPathBreak {
  enum class Kind { DesktopEnded, PointNotShared } kind = Kind::DesktopEnded;
  std::string why;
};
// While set, `on_break` runs the moment the click path breaks (inside a
// click, or inside the event pump); an empty function stops listening.
void ListenForClickPathBreak(std::function<void(const ClickPathBreak&)> on_break);

// Moves a window in the Z order; insert_after HWND_TOPMOST puts it into the
// always-on-top band, HWND_NOTOPMOST takes it out. Nonzero on success.
std::int32_t SetWindowPos(forms::NativeHandle window, std::intptr_t insert_after, std::int32_t x,
                          std::int32_t y, std::int32_t cx, std::int32_t cy, std::uint32_t flags);

// The local time of day in seconds since midnight, with a fraction. It rises
// with real time and falls back by 86,400 at midnight.
double SecondsSinceMidnight();

// The full path of the folder holding the running program, without a
// trailing separator.
std::string ProgramDirectory();
// The path of the program `name` in `directory`, as this platform spells it
// ("dir\name.exe" on Windows, "dir/name" elsewhere).
std::string ProgramPath(std::string_view directory, std::string_view name);

// What a press of the stop key is for: this program alone (the end of a
// recording), or every playback of the desktop session (a playback's stop,
// which tells the others).
enum class StopKeyFor { ThisProgram, TheSession };
// What TakeStopKey took.
struct StopKeyTaken {
  // Esc itself, with any lock key on. False when another program holds it;
  // nothing is taken then.
  bool taken = false;
  // Not taken: the program that holds it is another of this session's
  // playing programs, which took it for the session, so its Esc stops this
  // program's playback too.
  bool held_for_session = false;
  // Not taken yet: the desktop was asked for it and answers later (a
  // shortcut it binds); a later TakeStopKey finds it taken.
  bool asked = false;
  // Taken: Esc with these modifiers stays with the programs that hold it,
  // named as the keyboard shows them, fewest keys first ("Alt+Esc").
  std::vector<std::string> held_elsewhere;

  bool operator==(const StopKeyTaken&) const = default;
};
// Takes the key that stops a playback (Esc) from the whole desktop: while it
// is taken, each press, with any modifier keys held, reaches this program
// whichever window has the focus, and runs `on_press` inside the event pump
// like any window event. Taken again while it is taken, it keeps what it
// holds, replaces the handler and tries again what others held.
StopKeyTaken TakeStopKey(std::function<void()> on_press,
                         StopKeyFor for_whom = StopKeyFor::ThisProgram);
// Gives the key back to whichever window has the focus; nothing when it is
// not taken.
void GiveBackStopKey();
// Which windows a taken stop key is pressed from.
enum class StopKeyReach {
  Everywhere,
  // Everywhere, but the desktop lets a program have Esc only with the whole
  // keyboard (a Wayland desktop's layer shell): while it is taken, the other
  // keys reach no window either.
  EverywhereHoldingKeyboard,
  // The Windows build under Wine: the keys reach only the Windows programs' windows.
  WindowsProgramsOnly,
  // A Wayland desktop that lets no program take a key (no layer shell, as on
  // GNOME): only the X11 windows' keys; clickloom --stop stops from anywhere.
  X11WindowsOnly,
};
StopKeyReach TakenStopKeyReach();

// The playbacks of one desktop session (an X display, a Windows desktop)
// hear each other: while `on_stop` is set, a StopOtherPlaybacks of any
// program of the session runs it inside the event pump.
void ListenForStop(std::function<void()> on_stop);
void StopListeningForStop();
// Tells every listening program of the session but this one to stop; the
// number told, or -1 when the session cannot be reached (no display).
int StopOtherPlaybacks();

// A mouse button pressed by the user anywhere on the desktop: its point on
// the screen, as GetCursorPos reads it at the press, and whether that point
// lies on a window of this program.
struct MouseButtonPress {
  enum class Button { Left, Right } button = Button::Left;
  POINT point;
  bool on_own_window = false;
};
enum class ButtonWatch {
  Watching,
  HiddenBySession,  // the session shows no program other programs' input (Wayland)
  Unavailable,      // the system offers no way to see them here
};
// Watches the left and right button presses of the whole desktop, other
// programs' windows included, without taking them: each still reaches the
// window under the pointer, and `on_press` runs inside the event pump like
// any window event. Watching again replaces the handler.
ButtonWatch WatchButtonPresses(std::function<void(const MouseButtonPress&)> on_press);
// Ends the watch; nothing when none runs.
void StopWatchingButtonPresses();

// Starts the executable at `path` (never searched for on a PATH) as a process
// of its own, with no arguments, the caller's working folder and environment,
// and a window shown with `show_command` (1: normal, focused). Returns at
// once with the new process's id, or 0 when it could not be started.
std::uint32_t StartProgram(const std::string& path, int show_command);

}  // namespace desktop
