// About and Exit on the real main window.
#include "tests/e2e_linux/desktop_test.hpp"

namespace e2e {
namespace {

using namespace frm_main;

class WindowCommandsTest : public DesktopTest {
 protected:
  void SetUp() override { start_clickloom(); }
};

TEST_F(WindowCommandsTest, AboutShowsOneBoxThatOkCloses) {
  click_at(at(cmdAbout));
  const std::string about = wait_for_window("About Clickloom");
  ASSERT_FALSE(about.empty());
  click_at(at(cmdAbout));
  pause_for(0.3);
  EXPECT_EQ(windows_titled("About Clickloom").size(), 1u);

  click_at(frm_about::Command1.center_on(client_origin(about)));
  EXPECT_TRUE(wait_for_no_window("About Clickloom"));
  EXPECT_TRUE(clickloom_->running());
}

TEST_F(WindowCommandsTest, ExitWithTheAboutBoxOpenEndsTheProgram) {
  click_at(at(cmdAbout));
  ASSERT_FALSE(wait_for_window("About Clickloom").empty());
  click_at(at(cmdExit));
  EXPECT_TRUE(clickloom_->wait_for_exit(5));
  EXPECT_TRUE(windows_titled("About Clickloom").empty());
}

}  // namespace
}  // namespace e2e
