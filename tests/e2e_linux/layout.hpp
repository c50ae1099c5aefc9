// Where the programs' controls are on the screen, from their layout tables:
// twips within the container, turned into pixels at the test display's
// resolution and offset by the window's client origin.
#pragma once

#include "tests/e2e_linux/x_session.hpp"

namespace e2e {

struct Point {
  int x = 0;
  int y = 0;
};

constexpr int to_pixels(int twips) { return twips * XSession::kDpi / 1440; }

// A control's rectangle on its window's client area, in twips: the
// container's offset plus the control's own, as the layout table gives them.
struct Place {
  int left, top, width, height;
  Point center_on(Point client_origin) const {
    return {client_origin.x + to_pixels(left + width / 2),
            client_origin.y + to_pixels(top + height / 2)};
  }
};

namespace frm_main {
// Client area at (1170, 1575), 6135 x 4020.
inline constexpr Point kClientOrigin{to_pixels(1170), to_pixels(1575)};
inline constexpr int kSettingsLeft = 120;  // fraSettings
inline constexpr int kSettingsTop = 120;
inline constexpr Place txtXpos{kSettingsLeft + 960, kSettingsTop + 360, 1095, 285};
inline constexpr Place txtYpos{kSettingsLeft + 960, kSettingsTop + 840, 1095, 285};
inline constexpr Place cboActions{kSettingsLeft + 240, kSettingsTop + 1560, 1935, 315};
inline constexpr Place cmdAction{kSettingsLeft + 120, kSettingsTop + 2160, 2175, 375};
inline constexpr Place lstActions{2640 + 120, 120 + 240, 3135, 2400};  // in fraActions
inline constexpr Place cmdStart{120, 3000, 2415, 375};
inline constexpr Place cmdClearList{4440, 3000, 1575, 375};
inline constexpr Place cmdLoad{120, 3480, 1095, 375};
inline constexpr Place cmdSave{1440, 3480, 1095, 375};
inline constexpr Place cmdRunC{2640, 3000, 1575, 375};
inline constexpr Place cmdAbout{2640, 3480, 1575, 375};
inline constexpr Place cmdExit{4440, 3480, 1575, 375};

// The entries of cboActions, in order.
enum Entry { kLeftClick = 0, kRightClick = 2, kPauseAction = 4, kEndActions = 5 };
}  // namespace frm_main

namespace frm_about {
inline constexpr Place Command1{3840, 240, 975, 375};
}  // namespace frm_about

namespace form1 {
// Client area at (2340, 2160), 1950 x 1335; the labels lie in Frame1.
inline constexpr Point kClientOrigin{to_pixels(2340), to_pixels(2160)};
inline constexpr Place lblXpos{120 + 600, 120 + 360, 975, 255};
inline constexpr Place lblYpos{120 + 600, 120 + 720, 975, 255};
}  // namespace form1

}  // namespace e2e
