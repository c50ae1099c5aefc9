#include "platform/win32/wine_host.hpp"

#include <initializer_list>

#include "platform/win32/windows_api.hpp"

namespace win32_backend {

bool under_wine() {
  static const bool wine =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

bool wine_shows_a_display() {
  if (!under_wine()) return true;
  // The first question about the screen loads the driver; with none, Wine
  // answers from a desktop of its own that nobody sees.
  GetSystemMetrics(SM_CXSCREEN);
  for (const wchar_t* driver :
       {L"winex11.drv", L"winewayland.drv", L"winemac.drv", L"wineandroid.drv"}) {
    if (GetModuleHandleW(driver) != nullptr) return true;
  }
  return false;
}

}  // namespace win32_backend
