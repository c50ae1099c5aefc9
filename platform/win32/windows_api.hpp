// <windows.h> for the backend, with the common controls and dialogs that
// need it included first. It defines the mouse, Z-order and window
// position flags as macros, which platform/desktop.hpp declares as constants
// of its own (same names, same values): the macros go, the constants stay.
#pragma once

#include <windows.h>
//
#include <cderr.h>
#include <commctrl.h>
#include <commdlg.h>
#include <mmsystem.h>

#undef MOUSEEVENTF_LEFTDOWN
#undef MOUSEEVENTF_LEFTUP
#undef MOUSEEVENTF_RIGHTDOWN
#undef MOUSEEVENTF_RIGHTUP
#undef HWND_TOPMOST
#undef HWND_NOTOPMOST
#undef SWP_NOSIZE
#undef SWP_NOMOVE
