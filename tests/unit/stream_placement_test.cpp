#include "platform/gtk/portal/stream_placement.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using gtk_backend::LayoutArea;
using gtk_backend::place_on_streams;
using gtk_backend::SharedStream;

// Two monitors side by side and one below the first; the user shared the
// first and the one below, not the second.
const std::vector<LayoutArea> kMonitors = {
    {0, 0, 1280, 1024}, {1280, 0, 1280, 1024}, {0, 1024, 800, 600}};
const std::vector<SharedStream> kShared = {{41, {0, 0, 1280, 1024}}, {43, {0, 1024, 800, 600}}};

TEST(StreamPlacement, PointsGoToTheirStreamOrStopOnAMonitorNotShared) {
  struct Case {
    const char* what;
    std::int32_t x, y;
    std::optional<std::uint32_t> node;  // nothing: a monitor not shared
    double stream_x, stream_y;
  };
  const Case cases[] = {
      {"the first monitor's corner", 0, 0, 41, 0, 0},
      {"its last pixel", 1279, 1023, 41, 1279, 1023},
      {"the monitor below, relative to its corner", 799, 1100, 43, 799, 76},
      {"the second monitor, not shared", 1280, 0, std::nullopt, 0, 0},
      {"the middle of it", 2000, 500, std::nullopt, 0, 0},
      {"left of everything: the nearest edge", -50, 300, 41, 0, 300},
      {"below the monitor below: its bottom edge", 400, 5000, 43, 400, 599},
      {"right of the unshared monitor: its edge, not shared", 3000, 200, std::nullopt, 0, 0},
      {"in the gap beside the monitor below: the nearest edge, the first's", 900, 1030, 41, 900,
       1023},
      {"in that gap nearer the monitor below", 803, 1400, 43, 799, 376},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto placed = place_on_streams(kShared, kMonitors, c.x, c.y);
    ASSERT_EQ(placed.has_value(), c.node.has_value());
    if (!placed) continue;
    EXPECT_EQ(placed->node, *c.node);
    EXPECT_EQ(placed->x, c.stream_x);
    EXPECT_EQ(placed->y, c.stream_y);
  }
}

// Without the outputs' list (the compositor unreachable) the streams are the
// monitors: every point reaches one of them.
TEST(StreamPlacement, WithoutTheOutputsTheStreamsAreTheMonitors) {
  const auto placed = place_on_streams(kShared, {}, 2000, 500);
  ASSERT_TRUE(placed.has_value());
  EXPECT_EQ(placed->node, 41u);
  EXPECT_EQ(placed->x, 1279);
  EXPECT_EQ(placed->y, 500);
}

}  // namespace
