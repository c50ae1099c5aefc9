// Where a point of the program lands on a desktop that takes absolute
// pointer positions per area (the portal's screen-cast streams, libei's
// regions): the area that holds it, else the nearest one, and the point in
// that area's own units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gtk_backend {

// One area in the compositor's logical pixels, the units every number the
// user sees or types counts in, and its size in the units its positions
// are given in (the same, unless the desktop counts that area otherwise).
struct ScreenArea {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double own_width = 0;
  double own_height = 0;
};

struct AreaPoint {
  std::size_t area = 0;
  double x = 0;
  double y = 0;
};

// The area that holds (x, y), else the nearest (the point then goes to its
// edge, as a cursor stays on the screen), and the point relative to that
// area's corner, mapped by the ratio of its own size to its logical size.
// `areas` must not be empty.
AreaPoint place_on_areas(const std::vector<ScreenArea>& areas, std::int32_t x, std::int32_t y);

// The way back: a place in an area's own units (a screen cast's cursor on
// its stream) in the layout's logical pixels. An own size of 0, not yet
// known, counts as the logical one.
struct LayoutPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
LayoutPoint layout_point_of(const ScreenArea& area, std::int32_t own_x, std::int32_t own_y);

}  // namespace gtk_backend
