// Every label of the About box shows its whole text on one line, at the
// desktop's DPI: its text extent in its own font against its size. The
// message font of Windows (Segoe UI 9 pt) runs wider than Wine's (Tahoma
// 8 pt), so a text in it must fit in four fifths of its label's width.
// Prints each label's figures; the exit status is 1 when one does not fit.
#include <windows.h>

#include <cstdio>

#include "clickloom/frm_about.hpp"
#include "platform/win32/win32_platform.hpp"

namespace {

bool fits(const forms::Label& label, int dpi) {
  HWND window = static_cast<HWND>(win32_platform::control_window(label));
  RECT client{};
  GetClientRect(window, &client);
  wchar_t text[256] = {};
  const int length = GetWindowTextW(window, text, 256);
  HDC dc = GetDC(window);
  HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text, length, &extent);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  const bool message_font = label.font().name.empty();
  const long room = message_font ? client.right * 4 / 5 : client.right;
  const bool whole = extent.cx <= room && extent.cy <= client.bottom;
  std::printf("%d dpi, \"%ls\": %ld x %ld pixels in %ld x %ld%s\n", dpi, text, extent.cx, extent.cy,
              room, client.bottom, whole ? "" : ": DOES NOT FIT");
  return whole;
}

}  // namespace

int main() {
  frmAbout about;
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  bool all = true;
  for (const forms::Label* label :
       {&about.Label1, &about.Label2, &about.Label3, &about.Label4, &about.Label5}) {
    all = fits(*label, dpi) && all;
  }
  return all ? 0 : 1;
}
