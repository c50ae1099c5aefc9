// The clock: the local time of day, from the precise system time where
// Windows has it.
#include "platform/desktop.hpp"
#include "platform/win32/windows_api.hpp"

namespace desktop {

double SecondsSinceMidnight() {
  // File times count 100 ns steps from a midnight (1 January 1601), so the
  // local time of day is what is left over from whole days.
  constexpr ULONGLONG kTicksPerSecond = 10'000'000;
  constexpr ULONGLONG kTicksPerDay = 86'400 * kTicksPerSecond;
  using PreciseTimeFn = void WINAPI(FILETIME*);
  static auto* precise_time = reinterpret_cast<PreciseTimeFn*>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
  FILETIME utc;
  if (precise_time) {
    precise_time(&utc);
  } else {
    GetSystemTimeAsFileTime(&utc);
  }
  FILETIME local;
  FileTimeToLocalFileTime(&utc, &local);
  const ULONGLONG ticks =
      (static_cast<ULONGLONG>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
  return static_cast<double>(ticks % kTicksPerDay) / static_cast<double>(kTicksPerSecond);
}

}  // namespace desktop
