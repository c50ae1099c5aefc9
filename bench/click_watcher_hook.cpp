// A Windows program of its own that sees the pointer from outside the
// measured program: a low-level mouse hook for the button presses, and a
// close reading of the cursor position for its moves (a cursor that is put
// in place raises no hook). Prints "ready" once it records; when its
// standard input ends, it prints what it saw, one a line, and ends, the
// times in milliseconds of the performance counter, which every process
// shares:
//   motion <x> <y> <ms>
//   press <button> <ms>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex lock;
std::vector<std::string> seen;
std::atomic<bool> stopping{false};

double now_ms() {
  static const double frequency = [] {
    LARGE_INTEGER ticks;
    QueryPerformanceFrequency(&ticks);
    return static_cast<double>(ticks.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000 / frequency;
}

void note(const std::string& line) {
  const std::lock_guard<std::mutex> guard(lock);
  seen.push_back(line);
}

LRESULT CALLBACK on_mouse(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION && (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)) {
    note("press " + std::to_string(message == WM_LBUTTONDOWN ? 1 : 3) + " " +
         std::to_string(now_ms()));
  }
  return CallNextHookEx(nullptr, code, message, data);
}

DWORD WINAPI run_hook(void* ready) {
  SetWindowsHookExW(WH_MOUSE_LL, on_mouse, GetModuleHandleW(nullptr), 0);
  SetEvent(static_cast<HANDLE>(ready));
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

DWORD WINAPI wait_for_end_of_input(void*) {
  char buffer[64];
  DWORD read = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) &&
         read > 0) {
  }
  stopping = true;
  return 0;
}

}  // namespace

int main() {
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  CreateThread(nullptr, 0, run_hook, ready, 0, nullptr);
  WaitForSingleObject(ready, INFINITE);
  CreateThread(nullptr, 0, wait_for_end_of_input, nullptr, 0, nullptr);
  std::printf("ready\n");
  std::fflush(stdout);

  // A fifth of a millisecond between readings: close enough for the figure,
  // without a flood of requests to the window system.
  POINT last{-1, -1};
  while (!stopping) {
    POINT point;
    if (GetCursorPos(&point) && (point.x != last.x || point.y != last.y)) {
      note("motion " + std::to_string(point.x) + " " + std::to_string(point.y) + " " +
           std::to_string(now_ms()));
      last = point;
    }
    const double until = now_ms() + 0.2;
    while (now_ms() < until) {
    }
  }
  const std::lock_guard<std::mutex> guard(lock);
  for (const std::string& line : seen) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return 0;
}
