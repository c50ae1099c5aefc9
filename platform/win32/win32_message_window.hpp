// A message-only window of the program: what the desktop services post
// their events to, so that every message loop dispatches them, a modal
// dialog's own included.
#pragma once

#include "platform/win32/windows_api.hpp"

namespace win32_backend {

// Registers the class and makes its window; called once for each class.
HWND create_message_window(const wchar_t* class_name, WNDPROC procedure);

}  // namespace win32_backend
