/*
 * Picks an area by least squared distance and scales the point into its own units, or scales an
 * area's own position back into the layout; neither way keeps state.
 */
#include "platform/gtk/session/screen_areas.hpp"

#include <algorithm>

namespace gtk_backend {

AreaPoint place_on_areas(const std::vector<ScreenArea>& areas, std::int32_t x, std::int32_t y) {
  std::size_t nearest = 0;
  long long nearest_distance = -1;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const ScreenArea& area = areas[i];
    // The last column inside is x + width - 1: from 0 with width 100, 99 gives 0 and 100 gives 1.
    const long long dx = x < area.x ? area.x - x : std::max(0, x - (area.x + area.width - 1));
    const long long dy = y < area.y ? area.y - y : std::max(0, y - (area.y + area.height - 1));
    const long long distance = dx * dx + dy * dy;
    // Strictly less, so the earlier area wins a tie.
    if (nearest_distance < 0 || distance < nearest_distance) {
      nearest = i;
      nearest_distance = distance;
    }
  }
  const ScreenArea& area = areas[nearest];
  const auto along = [](std::int32_t at, std::int32_t start, std::int32_t logical, double own) {
    // Clamped before scaling: 150 on a logical 100 with own 200 becomes 99, then 198.
    return std::clamp(at - start, 0, logical - 1) * (own / logical);
  };
  return {nearest, along(x, area.x, area.width, area.own_width),
          along(y, area.y, area.height, area.own_height)};
}

LayoutPoint layout_point_of(const ScreenArea& area, std::int32_t own_x, std::int32_t own_y) {
  const auto back = [](std::int32_t at, std::int32_t logical, double own) {
    // The cast drops the fraction: 199 of own 200 on logical 100 gives 99.
    return own > 0 ? static_cast<std::int32_t>(at * (logical / own)) : at;
  };
  return {area.x + back(own_x, area.width, area.own_width),
          area.y + back(own_y, area.height, area.own_height)};
}

}  // namespace gtk_backend
