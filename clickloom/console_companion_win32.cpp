// clickloom.com, the console companion of clickloom.exe. A command prompt
// prefers a .com to an .exe of the same name, and it waits for a console
// program but not for a window program: typed there, `clickloom --help`
// would print after the next prompt. The companion starts clickloom.exe
// beside it, with the same arguments and the same console, and waits for
// every form of the command line that ends by itself; the window alone
// leaves the prompt at once, as clickloom.exe does.
#include <windows.h>
//
#include <shellapi.h>

#include <string>
#include <vector>

#include "clickloom/core/command_line.hpp"
#include "platform/forms.hpp"

namespace {

std::string utf8(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  return text;
}

std::vector<std::string> arguments_after_name() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

// The command line after the program's own name, as typed, so that its
// quoting reaches clickloom.exe unchanged. The name ends at the first blank
// outside quotes, as Windows reads it.
const wchar_t* arguments_as_typed(const wchar_t* line) {
  bool quoted = false;
  for (; *line != L'\0' && (quoted || (*line != L' ' && *line != L'\t')); ++line) {
    if (*line == L'"') quoted = !quoted;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

// clickloom.exe in the companion's own folder.
std::wstring program_path() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
         path.size()) {
    path.resize(path.size() * 2);
  }
  path.resize(length);
  path.replace(path.find_last_of(L"\\/") + 1, std::wstring::npos, L"clickloom.exe");
  return path;
}

}  // namespace

int wmain() {
  const std::wstring program = program_path();
  std::wstring command_line = L"\"" + program + L"\" " + arguments_as_typed(GetCommandLineW());
  // The window keeps none of the console's handles, as when it is started
  // from its icon: a pipe that the companion's output goes to ends with the
  // companion.
  const bool waits =
      command_line::Read(arguments_after_name()).kind != command_line::Request::Kind::Window;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (waits) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, waits, 0, nullptr,
                      nullptr, &startup, &started)) {
    forms::WriteToConsole("clickloom: " + utf8(program.c_str()) + " cannot be started (error " +
                              std::to_string(GetLastError()) + ").\n",
                          forms::ConsoleStream::Error);
    return command_line::kNotLoaded;
  }
  DWORD status = 0;
  if (waits) {
    WaitForSingleObject(started.hProcess, INFINITE);
    GetExitCodeProcess(started.hProcess, &status);
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return static_cast<int>(status);
}
