// Where a point of the program's coordinates goes among the screen-cast
// streams of a remote-desktop session: the portal takes pointer moves
// relative to one stream's corner, and the user may have shared only some
// of the monitors.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace gtk_backend {

// An area of the layout, in the compositor's logical pixels.
struct LayoutArea {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// One shared monitor: the portal's stream node and its area.
struct SharedStream {
  std::uint32_t node = 0;
  LayoutArea area;
};

// A point relative to a stream's corner.
struct StreamPoint {
  std::uint32_t node = 0;
  double x = 0;
  double y = 0;
};

// The stream and the place on it for (x, y). A point past every monitor is
// first taken to the nearest edge of the nearest one, as a cursor stays on
// the screen; nothing when it then lies on a monitor that no stream shares.
// `monitors` are the outputs that exist (where they are unknown, the
// streams' areas stand for them); `streams` must not be empty.
std::optional<StreamPoint> place_on_streams(const std::vector<SharedStream>& streams,
                                            std::vector<LayoutArea> monitors, std::int32_t x,
                                            std::int32_t y);

}  // namespace gtk_backend
