// bench_pointer_mover Y: moves the pointer a pixel a millisecond along a line
// at height Y until it is ended, through SendInput, which raises the
// low-level hooks of every program as a device's input does (a cursor put in
// place with SetCursorPos raises none).
#include <cstdlib>

#include "bench/pointer_mover.hpp"
#include "platform/win32/windows_api.hpp"

int main(int argc, char** argv) {
  const int y = argc > 1 ? std::atoi(argv[1]) : 100;
  bench::PointerMover mover(
      [](int x, int at) {
        INPUT move{};
        move.type = INPUT_MOUSE;
        move.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
        move.mi.dy = at * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
        move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &move, sizeof move);
      },
      y);
  Sleep(INFINITE);
}
