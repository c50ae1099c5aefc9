// The main window's place and border under a window manager, and About and
// Exit on it.
#include "tests/e2e_linux/desktop_test.hpp"

namespace e2e {
namespace {

using namespace frm_main;

class WindowCommandsTest : public DesktopTest {
 protected:
  void SetUp() override { start_clickloom(); }
};

class MainWindowFrameTest : public DesktopTest {
 protected:
  // The option must reach the base constructor, before SetUp starts the program, as a frame and
  // allowed actions come from a window manager.
  MainWindowFrameTest() : DesktopTest({.window_manager = true}) {}
  void SetUp() override { start_clickloom(); }
};

TEST_F(MainWindowFrameTest, ClientAreaHasItsLayoutPlaceAndSizeAndCannotGrow) {
  EXPECT_EQ(main_origin_.x, frm_main::kClientOrigin.x);
  EXPECT_EQ(main_origin_.y, frm_main::kClientOrigin.y);
  const std::string info = tests::run_and_read({"xwininfo", "-id", main_window_});
  // lstCode below the client area adds nothing.
  EXPECT_NE(info.find("Width: " + std::to_string(to_pixels(frm_main::kClientArea.width))),
            std::string::npos)
      << info;
  EXPECT_NE(info.find("Height: " + std::to_string(to_pixels(frm_main::kClientArea.height))),
            std::string::npos)
      << info;
  // The window manager publishes this list. Searching for the bare MAXIMIZE prefix also catches
  // its _HORZ and _VERT forms.
  const std::string actions = window_property(main_window_, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_EQ(actions.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << actions;
  EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
  EXPECT_NE(actions.find("_NET_WM_ACTION_MINIMIZE"), std::string::npos) << actions;
}

TEST_F(MainWindowFrameTest, ClosingTheWindowUnderTheOpenDialogOfAPlaybackEndsTheProgram) {
  start_recorder();
  // One click and one pause make a pass, so the close below comes during the first pause, with
  // nearly all of the 1,000 passes still to play.
  add_action(kLeftClick, "120", "45");
  add_pause("2");
  start_loop("1,000");
  ASSERT_TRUE(wait_for_clicks(1, 10));
  click_at(at(cmdLoad));
  ASSERT_FALSE(wait_for_window("Open").empty());
  // With -i, wmctrl takes a window id instead of a title.
  tests::run_and_read({"wmctrl", "-i", "-c", main_window_});  // the window manager's close
  EXPECT_TRUE(clickloom_->wait_for_exit(5)) << "the close was dropped";
  pause_for(2.5);  // past the end of the pause and the next settle
  // A playback that survived the close would have clicked again by now, making the count 2.
  EXPECT_EQ(clicks().size(), 1u);
}

TEST_F(WindowCommandsTest, AboutShowsOneBoxThatOkCloses) {
  click_at(at(cmdAbout));
  const std::string about = wait_for_window("About Clickloom");
  ASSERT_FALSE(about.empty());
  click_at(at(cmdAbout));
  // A second box would need a moment to appear, so counting at once could miss it.
  pause_for(0.3);
  EXPECT_EQ(windows_titled("About Clickloom").size(), 1u);

  // The button's place counts from the box's own client area, not the main window's.
  click_at(frm_about::Command1.center_on(client_origin(about)));
  EXPECT_TRUE(wait_for_no_window("About Clickloom"));
  EXPECT_TRUE(clickloom_->running());
}

TEST_F(WindowCommandsTest, ExitWithTheAboutBoxOpenEndsTheProgram) {
  click_at(at(cmdAbout));
  // Exit is clicked once the box is up; otherwise the test could pass without the two ever
  // meeting.
  ASSERT_FALSE(wait_for_window("About Clickloom").empty());
  click_at(at(cmdExit));
  EXPECT_TRUE(clickloom_->wait_for_exit(5));
  EXPECT_TRUE(windows_titled("About Clickloom").empty());
}

}  // namespace
}  // namespace e2e
