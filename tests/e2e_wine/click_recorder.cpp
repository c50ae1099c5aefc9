// A window of our own that records every mouse button message it gets, with
// the screen position and the local time of day, one line each:
//   left-down 700 500 36012.345
// Clicks injected with mouse_event under Wine reach only Wine windows, so
// this is how the tests see where and when the main program clicked.
//   click_recorder.exe OUTPUT LEFT TOP WIDTH HEIGHT
#include <windows.h>
//
#include <shellapi.h>

#include <cstdio>
#include <cwchar>

namespace {

FILE* record = nullptr;

double seconds_since_midnight() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
}

const char* button_event(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return "left-down";
    case WM_LBUTTONUP:
      return "left-up";
    case WM_RBUTTONDOWN:
      return "right-down";
    case WM_RBUTTONUP:
      return "right-up";
    default:
      return nullptr;
  }
}

LRESULT CALLBACK recorder_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (const char* event = button_event(message)) {
    POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    ClientToScreen(window, &at);
    std::fprintf(record, "%s %ld %ld %.3f\n", event, at.x, at.y, seconds_since_midnight());
    std::fflush(record);
    return 0;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (count != 6) return 2;
  record = _wfopen(arguments[1], L"a");
  if (!record) return 1;
  WNDCLASSW recorder_class{};
  recorder_class.lpfnWndProc = recorder_procedure;
  recorder_class.hInstance = instance;
  recorder_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  recorder_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  recorder_class.lpszClassName = L"ClickRecorder";
  RegisterClassW(&recorder_class);
  CreateWindowExW(0, L"ClickRecorder", L"Click Recorder", WS_POPUP | WS_BORDER | WS_VISIBLE,
                  _wtoi(arguments[2]), _wtoi(arguments[3]), _wtoi(arguments[4]),
                  _wtoi(arguments[5]), nullptr, nullptr, instance, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  std::fclose(record);
  return 0;
}
