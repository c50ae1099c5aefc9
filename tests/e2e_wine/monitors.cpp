// Prints the desktop as the Windows programs see it, for the stories of
// monitor layouts: the virtual screen, then each monitor and which is the
// primary one.
//   virtual -1280 0 2560 1024
//   monitor 0 0 1280 1024 primary
//   monitor -1280 0 0 1024
#include <windows.h>

#include <cstdio>

namespace {

BOOL CALLBACK print_monitor(HMONITOR monitor, HDC, LPRECT place, LPARAM) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  std::printf("monitor %ld %ld %ld %ld%s\n", place->left, place->top, place->right, place->bottom,
              (info.dwFlags & MONITORINFOF_PRIMARY) != 0 ? " primary" : "");
  return TRUE;
}

}  // namespace

int main() {
  std::printf("virtual %d %d %d %d\n", GetSystemMetrics(SM_XVIRTUALSCREEN),
              GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
              GetSystemMetrics(SM_CYVIRTUALSCREEN));
  EnumDisplayMonitors(nullptr, nullptr, print_monitor, 0);
  return 0;
}
