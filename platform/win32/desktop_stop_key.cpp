// The stop key taken from the whole desktop as a hot key. Its WM_HOTKEY
// goes to a message-only window of the program, so that every message loop
// dispatches it, a modal dialog's own included.
#include "platform/desktop.hpp"
#include "platform/win32/windows_api.hpp"

namespace desktop {
namespace {

#ifndef MOD_NOREPEAT
#define MOD_NOREPEAT 0x4000
#endif

constexpr int kStopKeyId = 1;

std::function<void()>& on_stop_key() {
  static std::function<void()> on_press;  // set while the key is taken
  return on_press;
}

LRESULT CALLBACK stop_key_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_HOTKEY && wparam == kStopKeyId && on_stop_key()) {
    const std::function<void()> on_press = on_stop_key();  // it may give the key back
    on_press();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND stop_key_window() {
  static const HWND window = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = stop_key_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"ClickloomStopKey";
    RegisterClassW(&window_class);
    return CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           window_class.hInstance, nullptr);
  }();
  return window;
}

}  // namespace

bool TakeStopKey(std::function<void()> on_press) {
  GiveBackStopKey();
  if (!RegisterHotKey(stop_key_window(), kStopKeyId, MOD_NOREPEAT, VK_ESCAPE)) return false;
  on_stop_key() = std::move(on_press);
  return true;
}

void GiveBackStopKey() {
  if (!on_stop_key()) return;
  on_stop_key() = nullptr;
  UnregisterHotKey(stop_key_window(), kStopKeyId);
}

}  // namespace desktop
