// The clock, the program's own folder and the start of another program.
#include <vector>

#include "platform/desktop.hpp"
#include "platform/win32/win32_text.hpp"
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

std::string ProgramDirectory() {
  std::vector<wchar_t> path(MAX_PATH);
  while (GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())) >= path.size()) {
    path.resize(path.size() * 2);
  }
  std::wstring directory(path.data());
  const std::size_t separator = directory.find_last_of(L'\\');
  directory.resize(separator == std::wstring::npos ? 0 : separator);
  return win32::narrow(directory);
}

std::string ProgramPath(std::string_view directory, std::string_view name) {
  return std::string(directory) + "\\" + std::string(name) + ".exe";
}

std::uint32_t StartProgram(const std::string& path, int show_command) {
  // The full path is the application name, so no search of the PATH takes
  // place; the command line is that path quoted, with no arguments.
  const std::wstring application = win32::widen(path);
  std::wstring command_line = L"\"" + application + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show_command);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &started)) {
    return 0;
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return started.dwProcessId;
}

}  // namespace desktop
