// bench_playback_calls N [--bare]: the Win32 calls of N playback passes of
// a left click, a 1 s pause and a left click, as a playback must make them
// and nothing else: a shown window tells each pass in its caption, as the
// program's does (the user's one sign that it plays, and of how to stop it);
// each click puts the cursor in place (SetCursorPos), lets it settle for
// 0.2 s and sends the button down and up (mouse_event); the settle and the
// pause are waited out to a deadline on the steady clock, in a wait
// that any message ends early, as a program with windows must wait, each
// wake handling the messages. With --bare, the same calls without the
// window. The reference for a playback's CPU under Wine.
#include <windows.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double steady_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void wait(double seconds) {
  const double end = steady_seconds() + seconds;
  for (double left = seconds; left > 0; left = end - steady_seconds()) {
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::ceil(left * 1000)), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

void left_click(int x, int y) {
  SetCursorPos(x, y);
  wait(0.2);
  mouse_event(MOUSEEVENTF_LEFTDOWN, static_cast<DWORD>(x), static_cast<DWORD>(y), 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, static_cast<DWORD>(x), static_cast<DWORD>(y), 0, 0);
}

HWND shown_window() {
  WNDCLASSW kind{};
  kind.lpfnWndProc = DefWindowProcW;
  kind.hInstance = GetModuleHandleW(nullptr);
  kind.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  kind.lpszClassName = L"PlaybackCalls";
  RegisterClassW(&kind);
  HWND window = CreateWindowW(kind.lpszClassName, L"Playback calls", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                              300, nullptr, nullptr, kind.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  const int passes = argc > 1 ? std::atoi(argv[1]) : 1;
  const HWND window = argc > 2 && std::strcmp(argv[2], "--bare") == 0 ? nullptr : shown_window();
  for (int pass = 1; pass <= passes; ++pass) {
    if (window) {
      const std::wstring caption = L"Playback calls - pass " + std::to_wstring(pass) + L" of " +
                                   std::to_wstring(passes) + L" - Esc stops in Windows programs";
      SetWindowTextW(window, caption.c_str());
    }
    left_click(900, 700);
    wait(1);
    left_click(1000, 800);
  }
  return 0;
}
