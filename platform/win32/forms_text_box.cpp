// The text box: a standard edit control whose limit counts characters, as
// on every backend. The edit control's own limit counts UTF-16 units, two
// of them for a character beyond the Basic Multilingual Plane (an emoji),
// so it is set to twice the length as a backstop, and what is typed or
// pasted is measured here against the shared rule.
#include "platform/common/backend.hpp"
#include "platform/win32/win32_forms.hpp"
#include "platform/win32/win32_text.hpp"

namespace forms {
namespace {

WNDPROC edit_class_procedure = nullptr;  // the same for every edit control

bool is_high_surrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The box's text without its selection, which what comes in replaces.
std::string kept_text(HWND edit) {
  std::wstring text = win32_backend::wide_window_text(edit);
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (start <= end && end <= text.size()) text.erase(start, end - start);
  return win32_backend::narrow(text);
}

// What of `inserted` the box takes in at its selection.
std::wstring fitting_part(HWND edit, std::wstring_view inserted) {
  const auto max_length = static_cast<int>(GetWindowLongPtrW(edit, GWLP_USERDATA));
  const std::string kept = kept_text(edit);
  return win32_backend::widen(
      backend::fitting_start(kept, win32_backend::narrow(inserted), max_length));
}

std::wstring clipboard_text(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = units;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// A character beyond the plane comes as two WM_CHAR messages, high then
// low surrogate: the first waits here for the second, and the pair is let
// in whole or not at all.
wchar_t waiting_high_surrogate = 0;

LRESULT CALLBACK edit_procedure(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CHAR && wparam >= L' ') {
    const auto unit = static_cast<wchar_t>(wparam);
    if (is_high_surrogate(unit)) {
      waiting_high_surrogate = unit;
      return 0;
    }
    std::wstring character(1, unit);
    if (waiting_high_surrogate) character.insert(0, 1, waiting_high_surrogate);
    waiting_high_surrogate = 0;
    if (fitting_part(edit, character).empty()) {
      MessageBeep(MB_OK);
      return 0;
    }
    for (wchar_t each : character)
      CallWindowProcW(edit_class_procedure, edit, WM_CHAR, each, lparam);
    return 0;
  }
  if (message == WM_PASTE) {
    const std::wstring part = fitting_part(edit, clipboard_text(edit));
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(part.c_str()));
    return 0;
  }
  return CallWindowProcW(edit_class_procedure, edit, message, wparam, lparam);
}

}  // namespace

TextBox::TextBox(Container& parent, Design design, int max_length)
    : Control(parent, std::move(design)), max_length_(max_length), impl_(std::make_unique<Impl>()) {
  impl_->window = win32_backend::create_control(
      *this, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE);
  SendMessageW(impl_->window, EM_SETLIMITTEXT, static_cast<WPARAM>(2 * max_length), 0);
  SetWindowLongPtrW(impl_->window, GWLP_USERDATA, max_length);
  edit_class_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(impl_->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(edit_procedure)));
}
TextBox::~TextBox() = default;
std::string TextBox::Text() const { return win32_backend::window_text(impl_->window); }
void TextBox::SetText(const std::string& text) {
  SetWindowTextW(impl_->window, win32_backend::widen(text).c_str());
}

}  // namespace forms
