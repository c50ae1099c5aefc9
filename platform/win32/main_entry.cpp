// The entry point of a Windows program on the forms layer: the startup form
// is shown and the message loop runs until the program ends (forms::End).
#include "platform/win32/win32_forms.hpp"
#include "platform/win32/windows_api.hpp"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::unique_ptr<forms::Form> startup = forms::CreateStartupForm();
  startup->Show();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) win32::dispatch_message(message);
  return static_cast<int>(message.wParam);
}
