#include "platform/win32/wine_host.hpp"

#include <string>

#include "platform/win32/windows_api.hpp"

namespace win32_backend {

bool under_wine() {
  static const bool wine =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

// Wine's desktop window names its display device by a GUID; the device's
// key names the graphics driver that the desktop started with, or holds
// only why none could start. The desktop decides, not this process: another
// program's clicks reach the windows of a desktop on a display even from a
// process started without one.
bool wine_shows_a_display() {
  if (!under_wine()) return true;
  const auto atom = static_cast<ATOM>(
      reinterpret_cast<ULONG_PTR>(GetPropW(GetDesktopWindow(), L"__wine_display_device_guid")));
  wchar_t guid[64] = {};
  if (atom == 0 || GlobalGetAtomNameW(atom, guid, 64) == 0) return false;
  const std::wstring key =
      L"System\\CurrentControlSet\\Control\\Video\\{" + std::wstring(guid) + L"}\\0000";
  wchar_t driver[64] = {};
  DWORD size = sizeof driver;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"GraphicsDriver", RRF_RT_REG_SZ, nullptr,
                   driver, &size) != ERROR_SUCCESS) {
    return false;
  }
  return std::wstring_view(driver) != L"null";
}

}  // namespace win32_backend
