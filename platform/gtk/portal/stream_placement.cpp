#include "platform/gtk/portal/stream_placement.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

namespace gtk_backend {
namespace {

bool holds(const LayoutArea& area, std::int32_t x, std::int32_t y) {
  return x >= area.x && y >= area.y && x - area.x < area.width && y - area.y < area.height;
}

// The area's point nearest to (x, y).
std::pair<std::int32_t, std::int32_t> nearest_point(const LayoutArea& area, std::int32_t x,
                                                    std::int32_t y) {
  return {std::clamp(x, area.x, area.x + area.width - 1),
          std::clamp(y, area.y, area.y + area.height - 1)};
}

long long squared_distance(const LayoutArea& area, std::int32_t x, std::int32_t y) {
  const auto [near_x, near_y] = nearest_point(area, x, y);
  const long long dx = static_cast<long long>(x) - near_x;
  const long long dy = static_cast<long long>(y) - near_y;
  return dx * dx + dy * dy;
}

}  // namespace

std::optional<StreamPoint> place_on_streams(const std::vector<SharedStream>& streams,
                                            std::vector<LayoutArea> monitors, std::int32_t x,
                                            std::int32_t y) {
  if (monitors.empty())
    for (const SharedStream& stream : streams) monitors.push_back(stream.area);
  if (monitors.empty()) return std::nullopt;
  if (std::none_of(monitors.begin(), monitors.end(),
                   [&](const LayoutArea& monitor) { return holds(monitor, x, y); })) {
    const LayoutArea& nearest = *std::min_element(
        monitors.begin(), monitors.end(), [&](const LayoutArea& a, const LayoutArea& b) {
          return squared_distance(a, x, y) < squared_distance(b, x, y);
        });
    std::tie(x, y) = nearest_point(nearest, x, y);
  }
  for (const SharedStream& stream : streams) {
    if (holds(stream.area, x, y))
      return StreamPoint{stream.node, static_cast<double>(x - stream.area.x),
                         static_cast<double>(y - stream.area.y)};
  }
  return std::nullopt;
}

}  // namespace gtk_backend
