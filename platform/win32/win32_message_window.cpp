/*
 * Creates a window that is never shown yet receives messages, by naming HWND_MESSAGE as its
 * parent; the result is null when creation fails.
 */
#include "platform/win32/win32_message_window.hpp"

HWND win32_backend::create_message_window(const wchar_t* class_name, WNDPROC procedure) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = class_name;
  RegisterClassW(&window_class);
  return CreateWindowExW(0, class_name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         window_class.hInstance, nullptr);
}
