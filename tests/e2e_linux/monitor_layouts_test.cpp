// Screen coordinates on a desktop of several monitors count from the primary
// monitor's top left corner, as on Windows: the clicks of a list land there,
// Posiscope shows the same numbers, negative left of and above the primary,
// and the windows open at their places on the primary; on Xorg with
// monitors laid out by xrandr.
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <vector>

#include "tests/e2e_linux/desktop_test.hpp"
#include "tests/e2e_linux/screen_reader.hpp"
#include "tests/support/xorg_monitors.hpp"

namespace e2e {
namespace {

constexpr int kWide = tests::kMonitorWidth;
constexpr int kHigh = tests::kMonitorHeight;
// The recorder covers the largest root window of the layouts.
constexpr int kRootWidth = 3 * kWide;
constexpr int kRootHeight = 3 * kHigh;

struct Layout {
  const char* name;
  std::vector<tests::Monitor> monitors;
  Point origin;  // the primary's corner on the root
  // Screen points clear of the programs' windows (at their places on the
  // primary): one on the primary, and negative ones on the other monitors.
  std::vector<Point> clicks;
  Point off_primary;  // a root point on another monitor, away from the viewer
};

const Layout kPrimaryRightOfAnother{"PrimaryRightOfAnother",
                                    {{kWide, 0, true}, {0, 0, false}},
                                    {kWide, 0},
                                    {{200, 600}, {-400, 700}},
                                    {700, 600}};
const Layout kPrimaryBelowAnother{"PrimaryBelowAnother",
                                  {{0, kHigh, true}, {0, 0, false}},
                                  {0, kHigh},
                                  {{200, 600}, {700, -300}},
                                  {700, 600}};
// With no monitor marked primary, the first one (RandR lists them in the
// order of their outputs) stands in for it.
const Layout kNoneMarkedPrimary{"NoneMarkedPrimary",
                                {{kWide, 0, false}, {0, 0, false}},
                                {kWide, 0},
                                {{200, 600}, {-400, 700}},
                                {700, 600}};
// An L of three: the primary at the corner, one left of it, one above it.
const Layout kThreeWithThePrimaryInTheCorner{
    "ThreeWithThePrimaryInTheCorner",
    {{kWide, kHigh, true}, {0, kHigh, false}, {kWide, 0, false}},
    {kWide, kHigh},
    {{200, 600}, {-700, 300}, {300, -500}},
    {700, 1500}};

// A list file of left clicks at these points, then a pause of `pause`
// seconds when it is not 0.
std::string list_of_clicks(const std::vector<Point>& points, int pause = 0) {
  std::ostringstream texts;
  std::ostringstream codes;
  for (const Point& point : points) {
    char code[32];
    std::snprintf(code, sizeof code, "10-%04d-%04d-000", point.x, point.y);
    texts << "\"< Left Click > at (" << point.x << "," << point.y << ")\"\r\n";
    codes << "\"" << code << "\"\r\n";
  }
  if (pause != 0) {
    char code[32];
    std::snprintf(code, sizeof code, "00-0000-0000-%03d", pause);
    texts << "\"[ Pause Action ] for " << pause << " seconds  at (0,0)\"\r\n";
    codes << "\"" << code << "\"\r\n";
  }
  return texts.str() + "\"-\"\r\n" + codes.str();
}

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

std::string layout_name(const ::testing::TestParamInfo<Layout>& layout) {
  return layout.param.name;
}

class MonitorLayoutTest : public DesktopTest, public ::testing::WithParamInterface<Layout> {
 protected:
  MonitorLayoutTest() : DesktopTest({.monitors = true}) {}

  void SetUp() override {
    if (!session_.started()) GTEST_SKIP() << session_.failure();
    arrange(GetParam());
  }

  void arrange(const Layout& layout) {
    tests::arrange_monitors(session_.display(), layout.monitors);
  }

  // Plays `list` `passes` times with --play, as a script would.
  std::unique_ptr<tests::ChildProcess> play(const std::string& list, int passes) {
    const std::string file = folder_.file("layout.cla", list);
    return std::make_unique<tests::ChildProcess>(
        std::vector<std::string>{program("clickloom"), "--play", std::to_string(passes), file});
  }

  void expect_click_at(const tests::Click& click, Point root) {
    EXPECT_EQ(click.x, root.x);
    EXPECT_EQ(click.y, root.y);
  }

  // Posiscope's labels, read off the screen with the pointer at `root`; at
  // GDK_SCALE 2 its window and its labels are twice their layout's size.
  Point shown_with_pointer_at(Point root, const std::string& viewer, int scale = 1) {
    move_to(root);
    pause_for(0.3);
    const Point origin = client_origin(viewer);
    const auto scaled = [scale](const Place& place) {
      return Place{place.left * scale, place.top * scale, place.width * scale,
                   place.height * scale};
    };
    return {std::atoi(read_number_at(origin, scaled(form1::lblXpos), folder_.path()).c_str()),
            std::atoi(read_number_at(origin, scaled(form1::lblYpos), folder_.path()).c_str())};
  }
};

TEST_P(MonitorLayoutTest, ClicksLandFromThePrimaryMonitorsCorner) {
  const Layout& layout = GetParam();
  start_recorder(kRootWidth, kRootHeight);
  auto clickloom = play(list_of_clicks(layout.clicks), 1);
  ASSERT_TRUE(clickloom->wait_for_exit(20)) << "still playing";
  const std::vector<tests::Click> seen = clicks();
  ASSERT_EQ(seen.size(), layout.clicks.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    expect_click_at(seen[i],
                    {layout.origin.x + layout.clicks[i].x, layout.origin.y + layout.clicks[i].y});
  }
}

TEST_P(MonitorLayoutTest, PosiscopeOpensOnThePrimaryAndShowsZeroOnItsCorner) {
  const Layout& layout = GetParam();
  tests::ChildProcess posiscope({program("posiscope")});
  const std::string viewer = wait_for_window("Posiscope");
  ASSERT_FALSE(viewer.empty()) << "Posiscope did not open its window";
  // Its window stands where its layout puts it, on the primary monitor.
  EXPECT_EQ(client_origin(viewer).x, layout.origin.x + form1::kClientOrigin.x);
  EXPECT_EQ(client_origin(viewer).y, layout.origin.y + form1::kClientOrigin.y);
  const Point corner = shown_with_pointer_at(layout.origin, viewer);
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, 0);
  const Point other = shown_with_pointer_at(layout.off_primary, viewer);
  EXPECT_EQ(other.x, layout.off_primary.x - layout.origin.x);
  EXPECT_EQ(other.y, layout.off_primary.y - layout.origin.y);
}

INSTANTIATE_TEST_SUITE_P(, MonitorLayoutTest,
                         ::testing::Values(kPrimaryRightOfAnother, kPrimaryBelowAnother,
                                           kThreeWithThePrimaryInTheCorner, kNoneMarkedPrimary),
                         layout_name);

class LayoutChangeTest : public MonitorLayoutTest {};

// The monitors change while the list plays: the next click counts from the
// new primary's corner, with no restart.
TEST_P(LayoutChangeTest, ALayoutChangedBetweenTwoPassesMovesTheNextClick) {
  const Point point{200, 600};
  start_recorder(kRootWidth, kRootHeight);
  auto clickloom = play(list_of_clicks({point}, 2), 2);
  ASSERT_TRUE(wait_for_clicks(1, 20));
  arrange(kThreeWithThePrimaryInTheCorner);  // during the first pass's pause
  ASSERT_TRUE(clickloom->wait_for_exit(20)) << "still playing";
  const std::vector<tests::Click> seen = clicks();
  ASSERT_EQ(seen.size(), 2u);
  expect_click_at(seen[0], {GetParam().origin.x + point.x, GetParam().origin.y + point.y});
  expect_click_at(seen[1], {kThreeWithThePrimaryInTheCorner.origin.x + point.x,
                            kThreeWithThePrimaryInTheCorner.origin.y + point.y});
}

// Posiscope counts from the new corner at its next tick, with no restart.
TEST_P(LayoutChangeTest, PosiscopeFollowsALayoutChange) {
  tests::ChildProcess posiscope({program("posiscope")});
  const std::string viewer = wait_for_window("Posiscope");
  ASSERT_FALSE(viewer.empty()) << "Posiscope did not open its window";
  const Point pointer{GetParam().origin.x + 120, 100};  // on a monitor in both layouts
  const Point before = shown_with_pointer_at(pointer, viewer);
  EXPECT_EQ(before.x, 120);
  EXPECT_EQ(before.y, 100 - GetParam().origin.y);
  arrange(kThreeWithThePrimaryInTheCorner);
  const Point after = shown_with_pointer_at(pointer, viewer);
  EXPECT_EQ(after.x, pointer.x - kThreeWithThePrimaryInTheCorner.origin.x);
  EXPECT_EQ(after.y, pointer.y - kThreeWithThePrimaryInTheCorner.origin.y);
}

INSTANTIATE_TEST_SUITE_P(, LayoutChangeTest, ::testing::Values(kPrimaryRightOfAnother),
                         layout_name);

// At GDK_SCALE 2 the windows are drawn twice as large, but the numbers stay
// physical pixels: what Posiscope shows is where a click of those numbers
// lands.
class ScaledDisplayTest : public MonitorLayoutTest {
 protected:
  void SetUp() override {
    setenv("GDK_SCALE", "2", 1);
    MonitorLayoutTest::SetUp();
  }
  void TearDown() override { unsetenv("GDK_SCALE"); }
};

TEST_P(ScaledDisplayTest, PosiscopeShowsThePointThatAClickHits) {
  const Point point{-100, 900};  // on the left monitor, clear of the doubled windows
  start_recorder(kRootWidth, kRootHeight);
  auto clickloom = play(list_of_clicks({point}), 1);
  ASSERT_TRUE(clickloom->wait_for_exit(20)) << "still playing";
  ASSERT_EQ(clicks().size(), 1u);
  const Point hit{clicks()[0].x, clicks()[0].y};
  EXPECT_EQ(hit.x, GetParam().origin.x + point.x);
  EXPECT_EQ(hit.y, GetParam().origin.y + point.y);

  tests::ChildProcess posiscope({program("posiscope")});
  const std::string viewer = wait_for_window("Posiscope");
  ASSERT_FALSE(viewer.empty()) << "Posiscope did not open its window";
  EXPECT_EQ(client_origin(viewer).x, GetParam().origin.x + 2 * form1::kClientOrigin.x);
  EXPECT_EQ(client_origin(viewer).y, GetParam().origin.y + 2 * form1::kClientOrigin.y);
  const Point shown = shown_with_pointer_at(hit, viewer, 2);
  EXPECT_EQ(shown.x, point.x);
  EXPECT_EQ(shown.y, point.y);
}

INSTANTIATE_TEST_SUITE_P(, ScaledDisplayTest, ::testing::Values(kPrimaryRightOfAnother),
                         layout_name);

}  // namespace
}  // namespace e2e
