// Posiscope: started from Clickloom it outlives it; it shows the pointer's
// position and stays above the other windows, with a window manager and
// without one.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e_linux/desktop_test.hpp"
#include "tests/e2e_linux/screen_reader.hpp"

namespace e2e {
namespace {

// The processor time that a process has used so far, user and system.
double cpu_seconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));  // after the command's name
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);  // utime, stime
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// xdotool gives window ids in decimal, xprop in hexadecimal.
std::string hex_id(const std::string& window) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", std::stoul(window));
  return hex;
}

class ViewerTest : public DesktopTest {
 protected:
  explicit ViewerTest(tests::XSession::Options options = {}) : DesktopTest(options) {}

  void start_viewer() {
    viewer_ = std::make_unique<tests::ChildProcess>(std::vector<std::string>{program("posiscope")});
    viewer_window_ = wait_for_window("Posiscope");
    ASSERT_FALSE(viewer_window_.empty()) << "Posiscope did not open its window";
  }

  // Moves the pointer and reads both values off the screen.
  void expect_shown_position(Point pointer) {
    move_to(pointer);
    pause_for(0.3);
    const Point origin = client_origin(viewer_window_);
    EXPECT_EQ(read_number_at(origin, form1::lblXpos, folder_.path()), std::to_string(pointer.x));
    EXPECT_EQ(read_number_at(origin, form1::lblYpos, folder_.path()), std::to_string(pointer.y));
  }

  std::unique_ptr<tests::ChildProcess> viewer_;
  std::string viewer_window_;
};

class ViewerWithWindowManagerTest : public ViewerTest {
 protected:
  ViewerWithWindowManagerTest() : ViewerTest({.window_manager = true}) {}
};

TEST_F(ViewerTest, RunPosiscopeStartsAViewerThatOutlivesExit) {
  start_clickloom();
  click_at(at(frm_main::cmdRunC));
  viewer_window_ = wait_for_window("Posiscope");
  ASSERT_FALSE(viewer_window_.empty()) << "Run Posiscope started no viewer";
  const pid_t viewer = window_pid(viewer_window_);
  EXPECT_EQ(getsid(viewer), viewer) << "the viewer has no session of its own";
  EXPECT_TRUE(
      std::filesystem::equivalent("/proc/" + std::to_string(viewer) + "/exe", program("posiscope")))
      << "the viewer is not the one beside Clickloom";

  click_at(at(frm_main::cmdExit));
  EXPECT_TRUE(clickloom_->wait_for_exit(5));
  pause_for(0.5);
  EXPECT_EQ(windows_titled("Posiscope").size(), 1u);
  EXPECT_EQ(kill(viewer, 0), 0) << "the viewer ended with Clickloom";
  tests::stop_process(viewer);
}

TEST_F(ViewerTest, ShowsThePointerAndRaisesItselfWithoutAWindowManager) {
  start_viewer();
  EXPECT_EQ(client_origin(viewer_window_).x, form1::kClientOrigin.x);
  EXPECT_EQ(client_origin(viewer_window_).y, form1::kClientOrigin.y);
  expect_shown_position({12, 34});
  start_clickloom();  // opens later, over the viewer's place
  expect_shown_position({600, 500});
}

TEST_F(ViewerTest, TwoViewersAtOnePlaceStayAboveWithoutRaisingEachOther) {
  start_viewer();
  tests::ChildProcess second({program("posiscope")});
  for (int i = 0; i < 200 && windows_titled("Posiscope").size() < 2; ++i) pause_for(0.05);
  ASSERT_EQ(windows_titled("Posiscope").size(), 2u);
  start_clickloom();
  expect_shown_position({600, 500});  // one of them, on top, shows the same values

  const double before = cpu_seconds(viewer_->pid()) + cpu_seconds(second.pid());
  pause_for(2);
  const double used = cpu_seconds(viewer_->pid()) + cpu_seconds(second.pid()) - before;
  EXPECT_LT(used, 0.5) << "the viewers keep raising each other";
}

TEST_F(ViewerWithWindowManagerTest, StaysAboveAnActivatedWindow) {
  start_viewer();
  // The client area stands where its layout puts it, inside the manager's frame.
  EXPECT_EQ(client_origin(viewer_window_).x, form1::kClientOrigin.x);
  EXPECT_EQ(client_origin(viewer_window_).y, form1::kClientOrigin.y);
  const std::string state = window_property(viewer_window_, "_NET_WM_STATE");
  EXPECT_NE(state.find("_NET_WM_STATE_ABOVE"), std::string::npos) << state;
  EXPECT_NE(state.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << state;
  // The frame's only button is Close.
  const std::string actions = window_property(viewer_window_, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
  EXPECT_EQ(actions.find("_NET_WM_ACTION_MINIMIZE"), std::string::npos) << actions;
  EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
  EXPECT_EQ(actions.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << actions;
  expect_shown_position({345, 67});

  start_clickloom();
  tests::run_and_read({"xdotool", "windowactivate", "--sync", main_window_});
  pause_for(0.3);
  const std::string stacking = root_property("_NET_CLIENT_LIST_STACKING");
  const std::size_t viewer_at = stacking.find(hex_id(viewer_window_));
  const std::size_t main_at = stacking.find(hex_id(main_window_));
  ASSERT_NE(viewer_at, std::string::npos);
  ASSERT_NE(main_at, std::string::npos);
  EXPECT_GT(viewer_at, main_at) << "bottom to top: " << stacking;
  expect_shown_position({600, 500});
}

}  // namespace
}  // namespace e2e
