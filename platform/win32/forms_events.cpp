// The event pump: every pending message dispatched, and a wait for the next
// one that neither spins nor oversleeps.
#include <cmath>

#include "platform/common/backend.hpp"
#include "platform/win32/win32_forms.hpp"
#include "platform/win32/wine_host.hpp"

namespace win32_backend {

void dispatch_message(MSG& message) {
  HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (root && is_form_window(root) &&
      (preview_form_key(root, message) || IsDialogMessageW(root, &message))) {
    return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace win32_backend

namespace forms {
namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// A waitable timer wakes the wait on time. The high-resolution kind (Windows
// 10 1803 on) is exact; elsewhere the system tick is raised to 1 ms so that a
// short wait is not stretched to the default 15.6 ms. Under Wine none: its
// server ends a timer and a wait's own timeout alike on its loop's whole
// milliseconds, so a timer would only add a request to the server per wait.
HANDLE wait_timer() {
  static const HANDLE timer = []() -> HANDLE {
    if (win32_backend::under_wine()) return nullptr;
    HANDLE high_resolution = CreateWaitableTimerExW(
        nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (high_resolution) return high_resolution;
    timeBeginPeriod(1);
    return CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  }();
  return timer;
}

double counter_seconds() {
  static const double frequency = [] {
    LARGE_INTEGER ticks_per_second;
    QueryPerformanceFrequency(&ticks_per_second);
    return static_cast<double>(ticks_per_second.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

// Sleeps until a message is in the queue or the deadline has passed; each
// wake-up measures what is left against the one deadline.
void wait_for_message(double deadline) {
  HANDLE timer = wait_timer();
  while (true) {
    const double left = deadline - counter_seconds();
    if (left <= 0) return;
    if (!timer) {  // the wait's own timeout, in whole ms
      MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::ceil(left * 1000)),
                                  QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      return;
    }
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(left * 1e7 + 1);  // relative, 100 ns units
    SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
    const DWORD woken =
        MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken != WAIT_OBJECT_0) return;  // a message, or a failed wait
  }
}

}  // namespace

void backend::do_events() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Left for the outer loop, which ends on it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    win32_backend::dispatch_message(message);
  }
}

void backend::wait_events(double max_seconds) {
  if (max_seconds > 0) wait_for_message(counter_seconds() + max_seconds);
  do_events();
}

}  // namespace forms
