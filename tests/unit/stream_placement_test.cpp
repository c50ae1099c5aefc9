#include "platform/gtk/portal/stream_placement.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using gtk_backend::LayoutPoint;
using gtk_backend::point_on_shared_monitor;
using gtk_backend::ScreenArea;

ScreenArea area(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  return {x, y, width, height, static_cast<double>(width), static_cast<double>(height)};
}

// Two monitors side by side and one below the first; the user shared the
// first and the one below, not the second.
const std::vector<ScreenArea> kMonitors = {area(0, 0, 1280, 1024), area(1280, 0, 1280, 1024),
                                           area(0, 1024, 800, 600)};
const std::vector<ScreenArea> kShared = {area(0, 0, 1280, 1024), area(0, 1024, 800, 600)};

TEST(StreamPlacement, PointsStayOrGoToTheNearestEdgeOrStopOnAMonitorNotShared) {
  struct Case {
    const char* what;
    std::int32_t x, y;
    std::optional<std::pair<std::int32_t, std::int32_t>> placed;  // nothing: not shared
  };
  const Case cases[] = {
      {"the first monitor's corner", 0, 0, std::pair{0, 0}},
      {"its last pixel", 1279, 1023, std::pair{1279, 1023}},
      {"the monitor below", 799, 1100, std::pair{799, 1100}},
      {"the second monitor, not shared", 1280, 0, std::nullopt},
      {"the middle of it", 2000, 500, std::nullopt},
      {"left of everything: the nearest edge", -50, 300, std::pair{0, 300}},
      {"below the monitor below: its bottom edge", 400, 5000, std::pair{400, 1623}},
      {"right of the unshared monitor: its edge, not shared", 3000, 200, std::nullopt},
      {"in the gap beside the monitor below, nearer the first", 900, 1030, std::pair{900, 1023}},
      {"in that gap nearer the monitor below", 803, 1400, std::pair{799, 1400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<LayoutPoint> placed = point_on_shared_monitor(kShared, kMonitors, c.x, c.y);
    ASSERT_EQ(placed.has_value(), c.placed.has_value());
    if (!placed) continue;
    EXPECT_EQ(placed->x, c.placed->first);
    EXPECT_EQ(placed->y, c.placed->second);
  }
}

// Without the outputs' list (the compositor unreachable) the shared areas
// are the monitors: every point reaches one of them.
TEST(StreamPlacement, WithoutTheOutputsTheSharedAreasAreTheMonitors) {
  const std::optional<LayoutPoint> placed = point_on_shared_monitor(kShared, {}, 2000, 500);
  ASSERT_TRUE(placed.has_value());
  EXPECT_EQ(placed->x, 1279);
  EXPECT_EQ(placed->y, 500);
}

}  // namespace
