// The contract driver of the Win32 backend: it acts on the real controls and
// dialogs with the messages that a user's typing and clicking produce.
#include <windows.h>

#include <map>

#include "platform/win32/resources/input_box_ids.h"
#include "platform/win32/win32_platform.hpp"
#include "platform/win32/win32_text.hpp"
#include "tests/contract/contract_driver.hpp"

namespace contract {
namespace {

constexpr UINT kPollMilliseconds = 10;

std::map<UINT_PTR, std::function<void()>>& timer_handlers() {
  static std::map<UINT_PTR, std::function<void()>> handlers;
  return handlers;
}

void CALLBACK run_timer_handler(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  const auto found = timer_handlers().find(id);
  if (found == timer_handlers().end()) return;
  const std::function<void()> handler = std::move(found->second);
  timer_handlers().erase(found);
  handler();
}

void type_characters(HWND edit, const std::string& text) {
  const int end = GetWindowTextLengthW(edit);
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
  for (wchar_t unit : win32::widen(text)) SendMessageW(edit, WM_CHAR, unit, 1);
}

// The input box that is open on this thread, if any.
HWND open_input_box() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        if (IsWindowVisible(window) && GetDlgItem(window, IDC_INPUT_TEXT)) {
          *reinterpret_cast<HWND*>(result) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::optional<std::string> next_answer;

// Polls from inside the dialog's own message loop until the box is there.
void CALLBACK answer_when_open(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = open_input_box();
  if (!dialog) return;
  KillTimer(nullptr, id);
  if (next_answer) type_characters(GetDlgItem(dialog, IDC_INPUT_TEXT), *next_answer);
  SendMessageW(GetDlgItem(dialog, next_answer ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
}

}  // namespace

void answer_next_input_box(std::optional<std::string> text) {
  next_answer = std::move(text);
  SetTimer(nullptr, 0, kPollMilliseconds, answer_when_open);
}

void type_into(forms::TextBox& box, const std::string& text) {
  type_characters(static_cast<HWND>(win32_platform::control_window(box)), text);
}

void pick(forms::DropDownList& list, int index) {
  SendMessageW(static_cast<HWND>(win32_platform::control_window(list)), CB_SETCURSEL,
               static_cast<WPARAM>(index), 0);
}

void post_event_after(double seconds, std::function<void()> handler) {
  const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), run_timer_handler);
  timer_handlers()[id] = std::move(handler);
}

// The message that a close box, Alt+F4 and the window manager all end in.
void request_close(forms::Form& form) {
  PostMessageW(static_cast<HWND>(form.hWnd()), WM_CLOSE, 0, 0);
}

// The button's own press and release, from which it tells its form.
void press(forms::CommandButton& button) {
  PostMessageW(static_cast<HWND>(win32_platform::control_window(button)), BM_CLICK, 0, 0);
}

Place native_place(const forms::Control& control) {
  HWND window = static_cast<HWND>(win32_platform::control_window(control));
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  const int dpi = win32_platform::dpi_of(control.container().form());
  return {MulDiv(rect.left, 1440, dpi), MulDiv(rect.top, 1440, dpi)};
}

}  // namespace contract
