// Where screen coordinates start on X11: at the top left corner of the
// primary monitor, as on Windows, not at the root window's corner. Points
// left of or above the primary monitor are negative.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace gtk_backend {

// A point in pixels, of the root window or of the screen as each call says.
struct PixelPoint {
  int x = 0;
  int y = 0;
};

// The root window's point where screen coordinates are (0, 0): the primary
// RandR monitor's corner, else the first monitor's, else Xinerama's first
// screen's, else the root's own. Asked of the server once, then again only
// after RandR reports a change of the layout, so a monitor plugged in or
// moved counts from the next call that follows the event pump.
PixelPoint screen_origin(Display* display);

// A screen point as a root window point and back, saturated at the ends of
// int rather than wrapped.
PixelPoint root_point_of(Display* display, std::int32_t x, std::int32_t y);
PixelPoint screen_point_of(Display* display, int root_x, int root_y);

// Where a window goes on the root for its client area to stand at the
// screen point (x, y) given in GDK's own pixels (physical ones divided by
// GDK_SCALE), as gtk_window_move takes it.
PixelPoint window_place_of(int x, int y);

}  // namespace gtk_backend
