// The entry point of a Windows program on the forms layer: the program reads
// its command line, then its startup form is shown and the message loop runs
// until the program ends (forms::End).
#include "platform/win32/windows_api.hpp"
//
#include <shellapi.h>

#include <vector>

#include "platform/win32/win32_forms.hpp"
#include "platform/win32/win32_text.hpp"

namespace {

// The arguments after the program's own name, split as the C runtime and
// Explorer quote them, in UTF-8.
std::vector<std::string> program_arguments() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i)
    arguments.push_back(win32_backend::narrow(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const forms::Startup startup = forms::StartProgram(program_arguments());
  if (startup.on_desktop) return startup.on_desktop();
  if (!startup.make_form) return startup.exit_status;
  const std::unique_ptr<forms::Form> form = startup.make_form();
  form->Show();
  if (startup.once_shown) startup.once_shown(*form);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) win32_backend::dispatch_message(message);
  return static_cast<int>(message.wParam);
}
