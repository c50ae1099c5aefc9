// The desktop's button presses seen through the mouse's raw input, which a
// message-only window of the program receives whichever window has the
// pointer or the foreground (RIDEV_INPUTSINK). Only the button flags are
// read: a move costs one message and nothing is held up for the program, as
// a low-level hook holds up every move until it has answered. The window's
// messages are handled in the event pump, a modal dialog's own loop included.
#include <utility>

#include "platform/desktop.hpp"
#include "platform/win32/win32_message_window.hpp"
#include "platform/win32/windows_api.hpp"

namespace desktop {
namespace {

constexpr USHORT kGenericDesktopPage = 1;
constexpr USHORT kMouseUsage = 2;

struct Watch {
  std::function<void(const MouseButtonPress&)> on_press;  // set while watching
  bool registered = false;
};

Watch& watch() {
  static Watch the_watch;
  return the_watch;
}

bool on_own_window(::POINT point) {
  HWND window = WindowFromPoint(point);
  if (!window) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(GetAncestor(window, GA_ROOT), &process);
  return process == GetCurrentProcessId();
}

// The press's point is the cursor's when the input came, as the message
// tells it: raw input carries the mouse's own motion, not the cursor's place.
void note_presses(USHORT button_flags) {
  const DWORD at = GetMessagePos();
  const ::POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  for (const auto& [flag, button] :
       {std::pair{RI_MOUSE_LEFT_BUTTON_DOWN, MouseButtonPress::Button::Left},
        std::pair{RI_MOUSE_RIGHT_BUTTON_DOWN, MouseButtonPress::Button::Right}}) {
    const std::function<void(const MouseButtonPress&)> on_press = watch().on_press;  // it may stop
    if ((button_flags & flag) == 0 || !on_press) continue;
    MouseButtonPress press;
    press.button = button;
    press.point = {point.x, point.y};
    press.on_own_window = on_own_window(point);
    on_press(press);
  }
}

LRESULT CALLBACK watch_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INPUT) {
    RAWINPUT input{};
    UINT size = sizeof input;
    if (GetRawInputData(reinterpret_cast<HRAWINPUT>(lparam), RID_INPUT, &input, &size,
                        sizeof input.header) != static_cast<UINT>(-1) &&
        input.header.dwType == RIM_TYPEMOUSE && input.data.mouse.usButtonFlags != 0) {
      note_presses(input.data.mouse.usButtonFlags);
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND watch_window() {
  static const HWND window =
      win32_backend::create_message_window(L"ClickloomButtonWatch", watch_procedure);
  return window;
}

bool register_mouse(DWORD flags, HWND target) {
  const RAWINPUTDEVICE mouse{kGenericDesktopPage, kMouseUsage, flags, target};
  return RegisterRawInputDevices(&mouse, 1, sizeof mouse) != FALSE;
}

}  // namespace

ButtonWatch WatchButtonPresses(std::function<void(const MouseButtonPress&)> on_press) {
  Watch& the_watch = watch();
  if (!the_watch.registered) {
    if (!register_mouse(RIDEV_INPUTSINK, watch_window())) return ButtonWatch::Unavailable;
    the_watch.registered = true;
  }
  the_watch.on_press = std::move(on_press);
  return ButtonWatch::Watching;
}

void StopWatchingButtonPresses() {
  Watch& the_watch = watch();
  if (!the_watch.registered) return;
  register_mouse(RIDEV_REMOVE, nullptr);
  the_watch.registered = false;
  the_watch.on_press = nullptr;
}

}  // namespace desktop
