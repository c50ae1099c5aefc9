// Where the programs' controls are on the screen, from the layout table
// (tests/support/layout.txt): twips on the client area, turned into pixels at
// the test display's resolution and offset by the window's client origin.
#pragma once

#include <string_view>

#include "tests/support/layout_table.hpp"
#include "tests/support/x_session.hpp"

namespace e2e {

struct Point {
  int x = 0;
  int y = 0;
};

constexpr int to_pixels(int twips) { return twips * tests::XSession::kDpi / 1440; }

// A control's rectangle on its window's client area, in twips.
struct Place {
  int left, top, width, height;
  Point center_on(Point client_origin) const {
    return {client_origin.x + to_pixels(left + width / 2),
            client_origin.y + to_pixels(top + height / 2)};
  }
};

inline Place place(std::string_view window, std::string_view control) {
  const tests::LayoutRow row = tests::layout_place(window, control);
  return {row.left, row.top, row.width, row.height};
}

// Where a window's client area stands on the screen, in pixels.
inline Point client_origin_of(std::string_view window) {
  const Place client = place(window, window);
  return {to_pixels(client.left), to_pixels(client.top)};
}

namespace frm_main {
inline const Point kClientOrigin = client_origin_of("frmMain");
inline const Place kClientArea = place("frmMain", "frmMain");
inline const Place txtXpos = place("frmMain", "txtXpos");
inline const Place txtYpos = place("frmMain", "txtYpos");
inline const Place cboActions = place("frmMain", "cboActions");
inline const Place cmdAction = place("frmMain", "cmdAction");
inline const Place lstActions = place("frmMain", "lstActions");
inline const Place cmdStart = place("frmMain", "cmdStart");
inline const Place cmdClearList = place("frmMain", "cmdClearList");
inline const Place cmdLoad = place("frmMain", "cmdLoad");
inline const Place cmdSave = place("frmMain", "cmdSave");
inline const Place cmdRunC = place("frmMain", "cmdRunC");
inline const Place cmdAbout = place("frmMain", "cmdAbout");
inline const Place cmdExit = place("frmMain", "cmdExit");

// The entries of cboActions, in order.
enum Entry { kLeftClick = 0, kRightClick = 2, kPauseAction = 4, kEndActions = 5 };
}  // namespace frm_main

namespace frm_about {
inline const Place Command1 = place("frmAbout", "Command1");
}  // namespace frm_about

namespace form1 {
inline const Point kClientOrigin = client_origin_of("Form1");
inline const Place lblXpos = place("Form1", "lblXpos");
inline const Place lblYpos = place("Form1", "lblYpos");
}  // namespace form1

}  // namespace e2e
