// The desktop's button presses seen through a low-level mouse hook, which
// sees each press before any window and passes it on. The hook only notes
// the press (it must answer at once); a message to a message-only window of
// the program hands it to the handler in the event pump, a modal dialog's
// own loop included.
#include <utility>
#include <vector>

#include "platform/desktop.hpp"
#include "platform/win32/win32_message_window.hpp"
#include "platform/win32/windows_api.hpp"

namespace desktop {
namespace {

constexpr UINT kPressesWaiting = WM_APP + 1;

struct Watch {
  std::function<void(const MouseButtonPress&)> on_press;  // set while watching
  HHOOK hook = nullptr;
  std::vector<MouseButtonPress> waiting;  // noted by the hook, not yet handled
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

LRESULT CALLBACK watch_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != kPressesWaiting) return DefWindowProcW(window, message, wparam, lparam);
  std::vector<MouseButtonPress> presses = std::move(watch().waiting);
  watch().waiting.clear();
  for (const MouseButtonPress& press : presses) {
    const std::function<void(const MouseButtonPress&)> on_press = watch().on_press;  // it may stop
    if (on_press) on_press(press);
  }
  return 0;
}

HWND watch_window() {
  static const HWND window =
      win32_backend::create_message_window(L"ClickloomButtonWatch", watch_procedure);
  return window;
}

LRESULT CALLBACK mouse_hook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && (wparam == WM_LBUTTONDOWN || wparam == WM_RBUTTONDOWN)) {
    const auto* mouse = reinterpret_cast<const MSLLHOOKSTRUCT*>(lparam);
    MouseButtonPress press;
    press.button =
        wparam == WM_LBUTTONDOWN ? MouseButtonPress::Button::Left : MouseButtonPress::Button::Right;
    press.point = {mouse->pt.x, mouse->pt.y};
    press.on_own_window = on_own_window(mouse->pt);
    if (watch().waiting.empty()) PostMessageW(watch_window(), kPressesWaiting, 0, 0);
    watch().waiting.push_back(press);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

ButtonWatch WatchButtonPresses(std::function<void(const MouseButtonPress&)> on_press) {
  Watch& the_watch = watch();
  if (!the_watch.hook) {
    watch_window();  // before the first press is posted to it
    the_watch.hook = SetWindowsHookExW(WH_MOUSE_LL, mouse_hook, GetModuleHandleW(nullptr), 0);
    if (!the_watch.hook) return ButtonWatch::Unavailable;
  }
  the_watch.on_press = std::move(on_press);
  return ButtonWatch::Watching;
}

void StopWatchingButtonPresses() {
  Watch& the_watch = watch();
  if (!the_watch.hook) return;
  UnhookWindowsHookEx(the_watch.hook);
  the_watch.hook = nullptr;
  the_watch.on_press = nullptr;
  the_watch.waiting.clear();
}

}  // namespace desktop
