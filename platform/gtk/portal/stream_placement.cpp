/*
 * Places a requested point in two steps: it is first moved onto the monitors that exist, then
 * accepted only if the result lies on a shared area. The order matters, since clamping straight to
 * the shared areas would move a point from an unshared monitor onto a shared one.
 */
#include "platform/gtk/portal/stream_placement.hpp"

#include <algorithm>

namespace gtk_backend {
namespace {

// The far edges are outside: an area at x 0 of width 1920 holds 0 to 1919.
bool holds(const ScreenArea& area, std::int32_t x, std::int32_t y) {
  return x >= area.x && y >= area.y && x - area.x < area.width && y - area.y < area.height;
}

// The area's point nearest to (x, y).
LayoutPoint nearest_point(const ScreenArea& area, std::int32_t x, std::int32_t y) {
  // Width and height must be at least 1, as std::clamp needs a lower bound no greater than the
  // upper.
  return {std::clamp(x, area.x, area.x + area.width - 1),
          std::clamp(y, area.y, area.y + area.height - 1)};
}

long long squared_distance(const ScreenArea& area, std::int32_t x, std::int32_t y) {
  const LayoutPoint near = nearest_point(area, x, y);
  // Widened before subtracting, so distant coordinates do not overflow.
  const long long dx = static_cast<long long>(x) - near.x;
  const long long dy = static_cast<long long>(y) - near.y;
  return dx * dx + dy * dy;
}

}  // namespace

std::optional<LayoutPoint> point_on_shared_monitor(const std::vector<ScreenArea>& shared,
                                                   std::vector<ScreenArea> monitors, std::int32_t x,
                                                   std::int32_t y) {
  if (monitors.empty()) monitors = shared;
  if (monitors.empty()) return std::nullopt;
  LayoutPoint point{x, y};
  if (std::none_of(monitors.begin(), monitors.end(),
                   [&](const ScreenArea& monitor) { return holds(monitor, x, y); })) {
    const ScreenArea& nearest = *std::min_element(
        monitors.begin(), monitors.end(), [&](const ScreenArea& a, const ScreenArea& b) {
          return squared_distance(a, x, y) < squared_distance(b, x, y);
        });
    // With monitors at x 0 and 1920, each 1920 by 1080, (4000, 500) becomes (3839, 500); if only
    // the left one is shared, the result is nothing.
    point = nearest_point(nearest, x, y);
  }
  if (std::none_of(shared.begin(), shared.end(),
                   [&](const ScreenArea& area) { return holds(area, point.x, point.y); }))
    return std::nullopt;
  return point;
}

}  // namespace gtk_backend
