// The message box and the input box: modal over the whole program.
#include "platform/win32/forms_modal.hpp"
#include "platform/win32/resources/input_box_ids.h"
#include "platform/win32/win32_forms.hpp"
#include "platform/win32/win32_text.hpp"

namespace forms {
namespace {

// Carries the texts into the dialog procedure and the answer out. It lives on InputBox's stack,
// which is enough because DialogBoxParamW returns only once the dialog has ended.
struct InputBoxTexts {
  std::wstring prompt;
  std::wstring title;
  std::string answer;
};

INT_PTR CALLBACK input_box_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    // The pointer arrives with this message only, so it is stored in the window for the later OK
    // click.
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    const auto* texts = reinterpret_cast<InputBoxTexts*>(lparam);
    SetWindowTextW(dialog, texts->title.c_str());
    SetDlgItemTextW(dialog, IDC_INPUT_PROMPT, texts->prompt.c_str());
    return TRUE;  // the focus goes to the edit field, the first tab stop
  }
  // Esc and the close box arrive as IDCANCEL too, and leave the answer empty.
  if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
    if (LOWORD(wparam) == IDOK) {
      auto* texts = reinterpret_cast<InputBoxTexts*>(GetWindowLongPtrW(dialog, DWLP_USER));
      texts->answer = win32_backend::window_text(GetDlgItem(dialog, IDC_INPUT_TEXT));
    }
    EndDialog(dialog, LOWORD(wparam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

int MsgBox(const std::string& prompt, int style, const std::string& title) {
  win32_backend::ModalScope modal;
  // The result is the id of the button pressed, such as IDYES, or 0 when the box could not be
  // shown.
  return MessageBoxW(modal.owner(), win32_backend::widen(prompt).c_str(),
                     win32_backend::widen(title).c_str(), static_cast<UINT>(style));
}

std::string InputBox(const std::string& prompt, const std::string& title) {
  win32_backend::ModalScope modal;
  InputBoxTexts texts{win32_backend::widen(prompt), win32_backend::widen(title), {}};
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_INPUT_BOX), modal.owner(),
                  input_box_procedure, reinterpret_cast<LPARAM>(&texts));
  // Empty after Cancel, after OK on an empty field and when the dialog could not be created; the
  // caller cannot tell these apart.
  return texts.answer;
}

}  // namespace forms
