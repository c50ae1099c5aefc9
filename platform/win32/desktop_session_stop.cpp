// The playbacks of one Windows desktop hear each other: a playing program
// keeps a message-only window of the class "ClickloomPlayback", and a stop is
// the registered message "ClickloomStopPlayback" sent to each such window.
// The window answers 1 and then stops its playback inside the event pump.
#include "platform/desktop.hpp"
#include "platform/win32/windows_api.hpp"

namespace desktop {
namespace {

constexpr const wchar_t* kPlaybackClass = L"ClickloomPlayback";
constexpr DWORD kAnswerMilliseconds = 2000;

struct Listener {
  std::function<void()> on_stop;  // set while listening
  HWND window = nullptr;
};

Listener& listener() {
  static Listener the_listener;
  return the_listener;
}

UINT stop_message() {
  static const UINT message = RegisterWindowMessageW(L"ClickloomStopPlayback");
  return message;
}

LRESULT CALLBACK playback_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == stop_message() && message != 0) {
    if (!listener().on_stop) return 0;
    ReplyMessage(1);                                           // the sender goes on at once
    const std::function<void()> on_stop = listener().on_stop;  // it may stop the listening
    on_stop();
    return 1;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void ListenForStop(std::function<void()> on_stop) {
  StopListeningForStop();
  static const ATOM window_class = [] {
    WNDCLASSW playback_class{};
    playback_class.lpfnWndProc = playback_procedure;
    playback_class.hInstance = GetModuleHandleW(nullptr);
    playback_class.lpszClassName = kPlaybackClass;
    return RegisterClassW(&playback_class);
  }();
  static_cast<void>(window_class);
  Listener& self = listener();
  self.window = CreateWindowExW(0, kPlaybackClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (self.window) self.on_stop = std::move(on_stop);
}

void StopListeningForStop() {
  Listener& self = listener();
  if (!self.window) return;
  self.on_stop = nullptr;
  DestroyWindow(self.window);
  self.window = nullptr;
}

int StopOtherPlaybacks() {
  int told = 0;
  for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, kPlaybackClass, nullptr);
       window != nullptr; window = FindWindowExW(HWND_MESSAGE, window, kPlaybackClass, nullptr)) {
    if (window == listener().window) continue;
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(window, stop_message(), 0, 0, SMTO_ABORTIFHUNG, kAnswerMilliseconds,
                            &answer) != 0 &&
        answer == 1) {
      ++told;
    }
  }
  return told;
}

}  // namespace desktop
