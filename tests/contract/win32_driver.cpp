// The contract driver of the Win32 backend: it acts on the real controls and
// dialogs with the messages that a user's typing and clicking produce.
#include <windows.h>
//
#include <dlgs.h>

#include <cstring>
#include <cwchar>
#include <map>

#include "platform/win32/resources/input_box_ids.h"
#include "platform/win32/win32_forms.hpp"
#include "platform/win32/win32_platform.hpp"
#include "platform/win32/win32_text.hpp"
#include "tests/contract/contract_driver.hpp"

namespace contract {
namespace {

// A thread timer repeats until it is killed, so a poll that finds no dialog yet is simply followed
// by the next.
constexpr UINT kPollMilliseconds = 10;

// Handlers waiting for their time, under the id that SetTimer gave. post_event_after puts them in,
// run_timer_handler takes them out.
std::map<UINT_PTR, std::function<void()>>& timer_handlers() {
  static std::map<UINT_PTR, std::function<void()>> handlers;
  return handlers;
}

void CALLBACK run_timer_handler(HWND, UINT, UINT_PTR id, DWORD) {
  // Killed first, as the timer would otherwise fire again, also while the handler itself pumps
  // messages.
  KillTimer(nullptr, id);
  const auto found = timer_handlers().find(id);
  if (found == timer_handlers().end()) return;
  // Moved out and erased before the call, so that the handler may post further events without
  // touching the entry it runs from.
  const std::function<void()> handler = std::move(found->second);
  timer_handlers().erase(found);
  handler();
}

// Adds the text of each text-out record of a metafile to the wide string at `text`.
int CALLBACK drawn_text(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM text) {
  if (record->iType != EMR_EXTTEXTOUTW) return 1;
  const auto& out = *reinterpret_cast<const EMREXTTEXTOUTW*>(record);
  const auto* characters = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) +
                                                            out.emrtext.offString);
  reinterpret_cast<std::wstring*>(text)->append(characters, out.emrtext.nChars);
  return 1;
}

void type_characters(HWND edit, const std::string& text) {
  // An empty selection behind the last character makes the text append to what the field holds.
  const int end = GetWindowTextLengthW(edit);
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
  // One message for each wchar_t, so a character that needs two UTF-16 units arrives as two
  // messages.
  for (wchar_t unit : win32_backend::widen(text)) SendMessageW(edit, WM_CHAR, unit, 1);
}

// The input box that is open on this thread, if any.
HWND open_input_box() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        // The text field tells the input box from the thread's other windows. A box that exists
        // but is not yet visible is left for a later poll.
        if (IsWindowVisible(window) && GetDlgItem(window, IDC_INPUT_TEXT)) {
          *reinterpret_cast<HWND*>(result) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// No value means Cancel, unless next_paste holds a text. Each answer_next_input_box overwrites it,
// which is why answer_when_open resets the paste alone.
std::optional<std::string> next_answer;
std::optional<std::string> next_paste;  // pasted into the field instead of typed
void paste_into_edit(HWND edit, const std::string& text);

// Polls from inside the dialog's own message loop until the box is there.
void CALLBACK answer_when_open(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = open_input_box();
  if (!dialog) return;
  // Before the field is filled and the button clicked, so that no further tick answers the same
  // box again.
  KillTimer(nullptr, id);
  if (next_answer) type_characters(GetDlgItem(dialog, IDC_INPUT_TEXT), *next_answer);
  if (next_paste) paste_into_edit(GetDlgItem(dialog, IDC_INPUT_TEXT), *next_paste);
  // This asks whether a text was given, not whether it has characters: an empty answer still
  // presses OK, and Cancel needs both to be without a value.
  const bool ok = next_answer || next_paste;
  next_paste.reset();
  SendMessageW(GetDlgItem(dialog, ok ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
}

bool other_program_got_escape = false;

LRESULT CALLBACK other_program_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // With Alt held, a key press arrives as WM_SYSKEYDOWN instead of WM_KEYDOWN.
  const bool key_down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (key_down && wparam == VK_ESCAPE) other_program_got_escape = true;
  return DefWindowProcW(window, message, wparam, lparam);
}

// Puts one key event into the system's input, not into a particular window: it goes wherever the
// keyboard input goes at that moment, so callers first bring their window to the front. `flags` 0
// presses, KEYEVENTF_KEYUP releases.
void send_key(WORD key, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

// Texts written to windows of this thread, counted as their WM_SETTEXT
// reaches them.
std::map<HWND, int>& text_writes() {
  static std::map<HWND, int> writes;
  return writes;
}

// A WH_CALLWNDPROC hook, which sees a sent message before the window's own procedure does. It
// counts just for windows that caption_writes has entered in the map.
LRESULT CALLBACK count_text_writes(int code, WPARAM wparam, LPARAM lparam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
  if (code == HC_ACTION && message->message == WM_SETTEXT) {
    const auto watched = text_writes().find(message->hwnd);
    if (watched != text_writes().end()) ++watched->second;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Runs the pump until `done` or a few seconds have passed.
void pump_until(const std::function<bool()>& done) {
  // Gives up after 3000 ms without telling the caller, so a condition that never comes true shows
  // in what the test checks next.
  const ULONGLONG until = GetTickCount64() + 3000;
  while (!done() && GetTickCount64() < until) forms::WaitEvents(0.01);
}

HWND window_of(const forms::Control& control) {
  return static_cast<HWND>(win32_platform::control_window(control));
}

// The common dialog (message box, file dialog) that is open on this
// thread, if any: `file` tells which of the two.
HWND open_common_dialog(bool file) {
  // Carries the question into the enumeration and the answer out, since a callback without
  // captures has just its LPARAM.
  struct Search {
    bool file;
    HWND found = nullptr;
  } search{file};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(data);
        wchar_t window_class[16] = {};
        GetClassNameW(window, window_class, 16);
        // "#32770" is the window class of system dialogs. The input box is ruled out by its text
        // field, so it is not taken for a message box.
        if (!IsWindowVisible(window) || std::wcscmp(window_class, L"#32770") != 0 ||
            GetDlgItem(window, IDC_INPUT_TEXT)) {
          return TRUE;
        }
        // A file dialog is known by its file name control, cmb13 or edt1. With `file` false, a
        // dialog that has one of them is passed over, and one that has neither is taken.
        if ((GetDlgItem(window, cmb13) || GetDlgItem(window, edt1)) != wanted.file) return TRUE;
        wanted.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Polls from inside the dialog's own message loop until it is there, then
// presses its button.
void CALLBACK dismiss_message_box_when_open(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = open_common_dialog(false);
  if (!dialog) return;
  KillTimer(nullptr, id);
  // Posted, not sent: the timer callback returns first, and the dialog then ends from its own
  // message loop.
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

void CALLBACK cancel_file_dialog_when_open(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = open_common_dialog(true);
  if (!dialog) return;
  KillTimer(nullptr, id);
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

// A real dialog stays open by itself until something answers it, so there is nothing to arrange.
void leave_next_dialog_open() {}

// As the keyboard sends it to the list that has the focus.
void press_delete_in(forms::ListBox& list) {
  HWND window = static_cast<HWND>(win32_platform::control_window(list));
  SetFocus(window);
  PostMessageW(window, WM_KEYDOWN, VK_DELETE, 1);
  // Bits 30 and 31 say that the key was down before and is now being released, as in a real
  // WM_KEYUP.
  PostMessageW(window, WM_KEYUP, VK_DELETE, 1 | (1u << 30) | (1u << 31));
  for (int i = 0; i < 5; ++i) forms::DoEvents();
}

void press_function_key(forms::Form& form, int number, bool shift) {
  // The keys go to the active window, so the form has to be that window before the first one is
  // sent.
  pump_until([&] { return GetActiveWindow() == static_cast<HWND>(form.hWnd()); });
  // Function keys have consecutive codes: number 5 gives VK_F1 + 4, which is VK_F5.
  const auto key = static_cast<WORD>(VK_F1 + number - 1);
  if (shift) send_key(VK_SHIFT, 0);
  send_key(key, 0);
  send_key(key, KEYEVENTF_KEYUP);
  // Shift goes down before the key and up after it. Left down, it would change the keys of later
  // tests.
  if (shift) send_key(VK_SHIFT, KEYEVENTF_KEYUP);
  // There is no general sign that the key was handled, so the pump just runs for 200 ms.
  const ULONGLONG until = GetTickCount64() + 200;
  pump_until([&] { return GetTickCount64() >= until; });
}

// What the box draws in `row`, read from the drawing itself: the row drawn
// as the form draws it on the box's request (also once the form is closed
// and nothing asks), into a metafile whose text records tell the text drawn.
std::string shown_text(const forms::ListBox& list, int row) {
  if (row < 0 || row >= list.ListCount()) return {};
  HWND window = list.impl().window;  // the form's, or once it closed, the message-only window's
  HDC metafile = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_LISTBOX;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
  item.itemID = static_cast<UINT>(row);
  item.itemAction = ODA_DRAWENTIRE;
  item.hwndItem = window;
  item.hDC = metafile;
  item.rcItem = {0, 0, 4096, 256};  // of its own: the row need not be in sight to be drawn
  win32_backend::draw_list_row(item);
  HENHMETAFILE drawn = CloseEnhMetaFile(metafile);
  std::wstring text;
  EnumEnhMetaFile(nullptr, drawn, drawn_text, &text, nullptr);
  DeleteEnhMetaFile(drawn);
  return win32_backend::narrow(text);
}

int top_row(const forms::ListBox& list) {
  HWND window = static_cast<HWND>(win32_platform::control_window(list));
  return static_cast<int>(SendMessageW(window, LB_GETTOPINDEX, 0, 0));
}

// As the scroll bar's thumb dragged there leaves it.
void scroll_to(forms::ListBox& list, int row) {
  HWND window = static_cast<HWND>(win32_platform::control_window(list));
  // The position travels in the high word of WPARAM, so `row` must fit into 16 bits.
  SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, row), 0);
  for (int i = 0; i < 5; ++i) forms::DoEvents();
}

std::string window_title(const forms::Form& form) {
  // Room for 255 characters and the terminator; a longer title comes back cut.
  wchar_t title[256] = {};
  GetWindowTextW(static_cast<HWND>(form.hWnd()), title, 256);
  return win32_backend::narrow(title);
}

// A thread of its own holds Esc as its hot key until it is told to let go.
void hold_escape_in_other_program(bool held) {
  static HANDLE holder = nullptr;
  static DWORD holder_id = 0;
  // The handle tells whether the key is held now, so a repeated call with the same value does
  // nothing.
  if (held && !holder) {
    HANDLE registered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    holder = CreateThread(
        nullptr, 0,
        [](LPVOID done) -> DWORD {
          // On a window of its own: Wine keeps a thread's hot key after the thread.
          HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        nullptr, nullptr);
          // The hot key belongs to the thread that registers it, so registering, waiting and
          // unregistering all happen on this one.
          RegisterHotKey(window, 1, 0, VK_ESCAPE);
          MSG message;
          PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists
          SetEvent(static_cast<HANDLE>(done));
          // WM_HOTKEY messages are taken and dropped here. WM_QUIT makes GetMessageW return 0,
          // which ends the loop and lets the key go.
          while (GetMessageW(&message, nullptr, 0, 0) > 0) {
          }
          UnregisterHotKey(window, 1);
          DestroyWindow(window);
          return 0;
        },
        registered, 0, &holder_id);
    // Returns to the test after the thread has made its registration, or after five seconds at
    // most.
    WaitForSingleObject(registered, 5000);
    CloseHandle(registered);
  } else if (!held && holder) {
    PostThreadMessageW(holder_id, WM_QUIT, 0, 0);
    // Waiting for the thread's end means that its hot key is unregistered before the test goes on.
    WaitForSingleObject(holder, 5000);
    CloseHandle(holder);
    holder = nullptr;
  }
}

// A window that is none of the forms stands for the other program.
bool press_escape_in_other_program(std::initializer_list<Modifier> held) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = other_program_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"ContractOtherProgram";
  // On a second call the class is already there: this registration fails and the window is made
  // from the first one.
  RegisterClassW(&window_class);
  HWND window = CreateWindowExW(0, window_class.lpszClassName, L"Other program",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 120, nullptr, nullptr,
                                window_class.hInstance, nullptr);
  SetForegroundWindow(window);
  SetFocus(window);
  // Cleared before the keys are sent, so that an Esc from an earlier call does not count.
  other_program_got_escape = false;
  const auto key_of = [](Modifier modifier) -> WORD {
    return modifier == Modifier::Shift     ? VK_SHIFT
           : modifier == Modifier::Control ? VK_CONTROL
                                           : VK_MENU;
  };
  // Modifiers are pressed before Esc and released after it, so the Esc press comes with all of
  // them down.
  for (Modifier modifier : held) send_key(key_of(modifier), 0);
  send_key(VK_ESCAPE, 0);
  send_key(VK_ESCAPE, KEYEVENTF_KEYUP);
  for (Modifier modifier : held) send_key(key_of(modifier), KEYEVENTF_KEYUP);
  // Returns true as soon as the window sees Esc. If the key is kept from it, the whole 300 ms pass
  // and the result is false.
  const DWORD deadline = GetTickCount() + 300;
  while (!other_program_got_escape && GetTickCount() < deadline) forms::WaitEvents(0.01);
  DestroyWindow(window);
  return other_program_got_escape;
}

// To be called before the box opens, as opening it blocks the caller. The timer then fires inside
// the dialog's message loop, where answer_when_open fills the field and presses the button.
void answer_next_input_box(std::optional<std::string> text) {
  next_answer = std::move(text);
  SetTimer(nullptr, 0, kPollMilliseconds, answer_when_open);
}

void type_into(forms::TextBox& box, const std::string& text) {
  type_characters(static_cast<HWND>(win32_platform::control_window(box)), text);
}

void paste_into(forms::TextBox& box, const std::string& text) {
  paste_into_edit(static_cast<HWND>(win32_platform::control_window(box)), text);
}

void paste_into_next_input_box(const std::string& text) {
  // Set beside an answer without a value, this makes answer_when_open type nothing, paste the text
  // and still press OK.
  next_paste = text;
  answer_next_input_box(std::nullopt);
}

namespace {
void paste_into_edit(HWND edit, const std::string& text) {
  const std::wstring units = win32_backend::widen(text);
  // The clipboard wants movable memory and a terminated text: "ab" takes three units, 6 bytes.
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (units.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(data), units.c_str(), (units.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(data);
  OpenClipboard(edit);
  // Drops the former contents and makes the edit's window the owner, which has to happen before
  // new data is set.
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, data);  // the clipboard's own from now on
  CloseClipboard();
  const int end = GetWindowTextLengthW(edit);
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
  // Sent, so the edit has handled the paste when this returns.
  SendMessageW(edit, WM_PASTE, 0, 0);
}
}  // namespace

void focus(forms::TextBox& box) { SetFocus(window_of(box)); }
void focus(forms::CommandButton& button) { SetFocus(window_of(button)); }
// GetFocus knows the focus of the calling thread's windows alone, so this is false while another
// program has the keyboard.
bool has_focus(const forms::Control& control) { return GetFocus() == window_of(control); }

void leave_and_come_back(forms::Form& form) {
  HWND other =
      CreateWindowExW(0, L"STATIC", L"Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400,
                      300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetForegroundWindow(other);
  // GetActiveWindow can report this window because the same thread made it, although it stands for
  // another program.
  pump_until([&] { return GetActiveWindow() == other; });
  HWND window = static_cast<HWND>(form.hWnd());
  SetForegroundWindow(window);
  pump_until([&] { return GetActiveWindow() == window; });
  // Destroyed after the form is active again, so that the form's return comes from the switch and
  // not from this window's disappearance.
  DestroyWindow(other);
  forms::WaitEvents(0.05);
}

// Enter as the keyboard gives it to the window that has the focus.
void press_enter(forms::Form&) {
  HWND focus = GetFocus();
  // Posted to the queue, so that the message loop gets to see Enter before the window does.
  PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  PostMessageW(focus, WM_KEYUP, VK_RETURN, 0xC01C0001);
  forms::DoEvents();
}

void dismiss_next_message_box() {
  SetTimer(nullptr, 0, kPollMilliseconds, dismiss_message_box_when_open);
}
void cancel_next_file_dialog() {
  SetTimer(nullptr, 0, kPollMilliseconds, cancel_file_dialog_when_open);
}

void pick(forms::DropDownList& list, int index) {
  // CB_SETCURSEL changes the selection without the CBN_SELCHANGE notice that a user's choice
  // sends.
  SendMessageW(static_cast<HWND>(win32_platform::control_window(list)), CB_SETCURSEL,
               static_cast<WPARAM>(index), 0);
}

int caption_writes(forms::Label& label) {
  // Installed once, at the first call, and for the thread that makes it: the labels must belong to
  // that thread.
  static const HHOOK hook =
      SetWindowsHookExW(WH_CALLWNDPROC, count_text_writes, nullptr, GetCurrentThreadId());
  (void)hook;
  // The first call for a label starts its count and returns 0. Two WM_SETTEXT later the next call
  // returns 2.
  return text_writes()
      .try_emplace(static_cast<HWND>(win32_platform::control_window(label)), 0)
      .first->second;
}

void post_event_after(double seconds, std::function<void()> handler) {
  // Fractions of a millisecond are dropped: 0.25 seconds become 250. For 0 the system uses its
  // shortest interval.
  const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), run_timer_handler);
  // Stored after the timer starts, which is early enough: the callback needs this thread to
  // dispatch messages first.
  timer_handlers()[id] = std::move(handler);
}

// The message that a close box, Alt+F4 and the window manager all end in.
void request_close(forms::Form& form) {
  // Posted, so this returns before the form has dealt with the request.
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
  // Turns both corners from screen pixels into pixels of the parent's client area, the same base
  // as the design's positions.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  const int dpi = win32_platform::dpi_of(control.container().form());
  // From pixels to the design's units, 1440 to the inch: 8 pixels at 96 dpi and 12 pixels at 144
  // dpi both give 120.
  return {MulDiv(rect.left, 1440, dpi), MulDiv(rect.top, 1440, dpi)};
}

// The other program is a thread with the message-only window of a playing
// program, as desktop_session_stop.cpp has it: the class "ClickloomPlayback"
// (here under another module's name, as another program's is) answering
// the registered message "ClickloomStopPlayback" with 1.
namespace {
// Shared by the test's thread and the listening one. `thread` tells whether it listens; `heard` is
// raised on the other thread, hence the interlocked increment.
struct OtherProgram {
  HANDLE thread = nullptr;
  DWORD thread_id = 0;
  HWND window = nullptr;
  LONG heard = 0;
};
OtherProgram other_program;

LRESULT CALLBACK other_playback_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == RegisterWindowMessageW(L"ClickloomStopPlayback")) {
    InterlockedIncrement(&other_program.heard);
    return 1;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}
}  // namespace

void listen_for_stop_in_other_program(bool listening) {
  OtherProgram& other = other_program;
  if (listening && !other.thread) {
    // Reset at a new start and not at the end, so the count can still be read after listening has
    // stopped.
    other.heard = 0;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    other.thread = CreateThread(
        nullptr, 0,
        [](LPVOID ready_event) -> DWORD {
          WNDCLASSW window_class{};
          window_class.lpfnWndProc = other_playback_procedure;
          window_class.hInstance = GetModuleHandleW(L"kernel32.dll");
          window_class.lpszClassName = L"ClickloomPlayback";
          RegisterClassW(&window_class);
          // Created on this thread, whose loop then receives its messages, and before the event is
          // set, so the handle is known when the caller goes on.
          other_program.window =
              CreateWindowExW(0, L"ClickloomPlayback", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              window_class.hInstance, nullptr);
          MSG message;
          PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists
          SetEvent(static_cast<HANDLE>(ready_event));
          while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
          DestroyWindow(other_program.window);
          return 0;
        },
        ready, 0, &other.thread_id);
    WaitForSingleObject(ready, 5000);
    CloseHandle(ready);
  } else if (!listening && other.thread) {
    // Ends the thread's message loop, after which the thread destroys its own window; no other
    // thread could do that for it.
    PostThreadMessageW(other.thread_id, WM_QUIT, 0, 0);
    WaitForSingleObject(other.thread, 5000);
    CloseHandle(other.thread);
    other.thread = nullptr;
  }
}

int stops_heard_by_other_program() { return static_cast<int>(other_program.heard); }

void stop_from_other_program() {
  const UINT stop = RegisterWindowMessageW(L"ClickloomStopPlayback");
  // Walks the message-only windows of that class: each search starts behind the window found last,
  // and nullptr ends the walk.
  for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, L"ClickloomPlayback", nullptr);
       window != nullptr;
       window = FindWindowExW(HWND_MESSAGE, window, L"ClickloomPlayback", nullptr)) {
    if (window != other_program.window) PostMessageW(window, stop, 0, 0);
  }
  // The posted message reaches a window of this thread through the pump, so it runs for 200 ms
  // before the test looks at the effect.
  const DWORD until = GetTickCount() + 200;
  while (GetTickCount() < until) forms::WaitEvents(0.01);
}

}  // namespace contract
