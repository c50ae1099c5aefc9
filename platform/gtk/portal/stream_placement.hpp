// Where a point of the program's coordinates goes when the user shared only
// some of the monitors with a remote-desktop session: the portal's streams
// are the shared ones.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gtk/session/screen_areas.hpp"

namespace gtk_backend {

// Where a cursor sent to (x, y) ends: there on a monitor, else on the
// nearest edge of the nearest monitor, as a cursor stays on the screen;
// nothing when that place lies on no `shared` area. `monitors` are the
// outputs that exist (where they are unknown, the shared areas stand for
// them).
std::optional<LayoutPoint> point_on_shared_monitor(const std::vector<ScreenArea>& shared,
                                                   std::vector<ScreenArea> monitors, std::int32_t x,
                                                   std::int32_t y);

}  // namespace gtk_backend
