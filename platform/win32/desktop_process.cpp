// The program's own folder and the start of another program.
#include <vector>

#include "platform/desktop.hpp"
#include "platform/win32/win32_text.hpp"
#include "platform/win32/windows_api.hpp"

namespace desktop {

std::string ProgramDirectory() {
  std::vector<wchar_t> path(MAX_PATH);
  while (GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())) >= path.size()) {
    path.resize(path.size() * 2);
  }
  std::wstring directory(path.data());
  const std::size_t separator = directory.find_last_of(L'\\');
  directory.resize(separator == std::wstring::npos ? 0 : separator);
  return win32_backend::narrow(directory);
}

std::string ProgramPath(std::string_view directory, std::string_view name) {
  return std::string(directory) + "\\" + std::string(name) + ".exe";
}

std::uint32_t StartProgram(const std::string& path, int show_command) {
  // The full path is the application name, so no search of the PATH takes
  // place; the command line is that path quoted, with no arguments.
  const std::wstring application = win32_backend::widen(path);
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
