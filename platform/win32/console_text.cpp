// Text for the console of a Windows program, which runs without one of its
// own: a redirected standard handle takes it as UTF-8, the console of the
// program that started it (cmd.exe, PowerShell) as UTF-16.
#include "platform/forms.hpp"
#include "platform/win32/win32_text.hpp"
#include "platform/win32/windows_api.hpp"

namespace forms {
namespace {

bool usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// The starter's console, attached once; nullptr when it has none.
HANDLE parent_console() {
  static const HANDLE console = [] {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return HANDLE{nullptr};
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
  }();
  return usable(console) ? console : nullptr;
}

}  // namespace

bool WriteToConsole(const std::string& text, ConsoleStream stream) {
  HANDLE handle =
      GetStdHandle(stream == ConsoleStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (!usable(handle)) handle = parent_console();
  if (handle == nullptr) return false;
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = win32_backend::widen(text);
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  }
  return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace forms
