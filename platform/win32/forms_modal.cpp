#include "platform/win32/forms_modal.hpp"

#include "platform/forms.hpp"

namespace win32_backend {

ModalScope::ModalScope(HWND owner) : owner_(owner ? owner : GetActiveWindow()) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM self) -> BOOL {
        auto* scope = reinterpret_cast<ModalScope*>(self);
        if (window != scope->owner_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
          EnableWindow(window, FALSE);
          scope->disabled_.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(this));
}

ModalScope::~ModalScope() {
  for (HWND window : disabled_) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
}

}  // namespace win32_backend

// Every open dialog box of the program, message and input boxes and the
// file dialogs alike, is a top-level window of the dialog class; each takes
// Cancel as its Esc gives it, once its own loop runs again.
void forms::CancelDialogs() {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL {
        wchar_t window_class[16] = {};
        GetClassNameW(window, window_class, 16);
        if (lstrcmpW(window_class, L"#32770") == 0 && IsWindowVisible(window)) {
          PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        }
        return TRUE;
      },
      0);
}
