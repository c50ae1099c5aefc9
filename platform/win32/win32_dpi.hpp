// The DPI calls of newer Windows, taken from user32 where it has them so
// that the programs still start on older systems.
#pragma once

#include "platform/win32/windows_api.hpp"

namespace win32_backend {

// The window's real DPI (GetDpiForWindow), or the screen's.
int dpi_for_window(HWND window);
// The window rectangle around a client rectangle at that DPI.
void adjust_window_rect(RECT& rect, DWORD style, DWORD ex_style, int dpi);
// The system's message font, for that DPI.
LOGFONTW message_font(int dpi);

}  // namespace win32_backend
