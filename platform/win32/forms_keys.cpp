// A form's key-down handler: the function keys pressed in a form reach it
// before the focused control, which is a child window that gets the key
// message itself; the pump hands them over first.
#include "platform/win32/win32_forms.hpp"

namespace win32_backend {

bool preview_form_key(HWND form_window, const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  const auto key_code = static_cast<int>(message.wParam);
  if (key_code < forms::kKeyF1 || key_code > forms::kKeyF12) return false;
  auto* form = reinterpret_cast<forms::Form*>(GetWindowLongPtrW(form_window, GWLP_USERDATA));
  return form != nullptr && form->KeyDown(key_code, GetKeyState(VK_SHIFT) < 0);
}

}  // namespace win32_backend
