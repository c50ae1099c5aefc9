// Where a point lands on a desktop that takes positions per area (the
// portal's streams, libei's regions): which area, and where in its units.
#include "platform/gtk/session/screen_areas.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace gtk_backend {
namespace {

// Two outputs side by side in logical pixels: the first counted in its own
// logical pixels, the second (scale 2) in twice as many units.
const std::vector<ScreenArea> kTwoOutputs = {
    {0, 0, 1280, 1024, 1280, 1024},
    {1280, 0, 640, 512, 1280, 1024},
};

TEST(ScreenAreas, APointGoesToTheAreaThatHoldsItOrToTheNearestEdge) {
  struct Case {
    int x, y;
    std::size_t area;
    double area_x, area_y;
  } cases[] = {
      {0, 0, 0, 0, 0},              // the first area's corner
      {1279, 1023, 0, 1279, 1023},  // its last pixel
      {1280, 0, 1, 0, 0},           // the second's corner
      {1600, 300, 1, 640, 600},     // mapped by its ratio of 2
      {1919, 511, 1, 1278, 1022},   // its last logical pixel, within its units
      {-50, 2000, 0, 0, 1023},      // beyond the layout: the nearest edge
      {2600, 100, 1, 1278, 200},    // beyond the second: its edge
      {1500, 800, 0, 1279, 800},    // below the short second output: the first's edge is nearer
  };
  for (const Case& c : cases) {
    const AreaPoint point = place_on_areas(kTwoOutputs, c.x, c.y);
    EXPECT_EQ(point.area, c.area) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(point.x, c.area_x) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(point.y, c.area_y) << c.x << "," << c.y;
  }
}

TEST(ScreenAreas, APlaceInAnAreasOwnUnitsCountsInTheLayoutsLogicalPixels) {
  struct Case {
    std::size_t area;
    int own_x, own_y;
    int x, y;
  } cases[] = {
      {0, 700, 100, 700, 100},     // the first output, at scale 1
      {1, 640, 600, 1600, 300},    // the second, its units halved
      {1, 1279, 1023, 1919, 511},  // its last unit: its last logical pixel
  };
  for (const Case& c : cases) {
    const LayoutPoint point = layout_point_of(kTwoOutputs[c.area], c.own_x, c.own_y);
    EXPECT_EQ(point.x, c.x) << c.own_x << "," << c.own_y;
    EXPECT_EQ(point.y, c.y) << c.own_x << "," << c.own_y;
  }
  // An own size not yet known counts as the logical one.
  const LayoutPoint unknown = layout_point_of({-1280, 0, 1280, 1024, 0, 0}, 5, 6);
  EXPECT_EQ(unknown.x, -1275);
  EXPECT_EQ(unknown.y, 6);
}

}  // namespace
}  // namespace gtk_backend
