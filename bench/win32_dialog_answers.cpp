// Answers the input box and the common file dialogs of the Win32 backend
// from a thread timer, which ticks inside the dialog's own modal loop.
#include <windows.h>
//
#include <dlgs.h>

#include "bench/dialog_answers.hpp"
#include "bench/figures.hpp"
#include "platform/win32/resources/input_box_ids.h"
#include "platform/win32/win32_text.hpp"

namespace bench {
namespace {

double last_confirmed = 0;
double last_return = 0;
bool pending_by_return = false;
double last_answer = 0;
double last_answer_cpu = 0;
std::wstring pending_answer;
int pending_field = 0;  // the dialog control that takes the answer

// The shown dialog of this thread that has the field, if any.
HWND open_dialog_with(int field) {
  struct Search {
    int field;
    HWND found = nullptr;
  } search{field};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(data);
        if (!IsWindowVisible(window) || !GetDlgItem(window, wanted.field)) return TRUE;
        wanted.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The OK press returns once the dialog has checked the name and ended: the
// answer counts from then.
// Return as the keyboard sends it, into the field with the keyboard's focus.
void press_return(HWND dialog) {
  SetForegroundWindow(dialog);
  SetFocus(GetDlgItem(dialog, pending_field));
  INPUT keys[2] = {};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_RETURN;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  last_return = MonotonicSeconds();
  SendInput(2, keys, sizeof keys[0]);
}

void CALLBACK answer_when_open(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = open_dialog_with(pending_field);
  if (!dialog) return;
  KillTimer(nullptr, id);
  SetDlgItemTextW(dialog, pending_field, pending_answer.c_str());
  if (pending_by_return) {
    press_return(dialog);
    return;
  }
  last_confirmed = MonotonicSeconds();
  SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  last_answer = MonotonicSeconds();
  last_answer_cpu = ProcessCpuSeconds();
}

void answer_next(const std::string& answer, int field, bool by_return = false) {
  pending_answer = win32_backend::widen(answer);
  pending_field = field;
  pending_by_return = by_return;
  SetTimer(nullptr, 0, 1, answer_when_open);
}

}  // namespace

void AnswerNextInputBox(std::string text) { answer_next(text, IDC_INPUT_TEXT); }
void AnswerNextFileDialog(std::string path) { answer_next(path, cmb13); }
void AnswerNextFileDialogWithReturn(std::string path) { answer_next(path, cmb13, true); }
double LastReturnTime() { return last_return; }
double LastAnswerTime() { return last_answer; }
double LastAnswerCheckSeconds() { return last_answer - last_confirmed; }
double LastAnswerCpu() { return last_answer_cpu; }

}  // namespace bench
