/*
 * Runs the small cursor viewer on the headless desktop and checks its window, its labels and its
 * command line. The window tests make a Form1 and show it, then move the cursor or the clock and
 * read back what the viewer or the desktop recorded. The command-line test goes through
 * StartPosiscope instead, which yields either a form or an exit status with console text. All of
 * them share the desktop's global state, so it is reset before a form is made.
 */
#include <gtest/gtest.h>

#include "platform/desktop.hpp"
#include "platform/null/null_platform.hpp"
#include "posiscope/form1.hpp"
#include "posiscope/viewer_module.hpp"
#include "posiscope/viewer_start.hpp"

namespace {

class PosiscopeTest : public ::testing::Test {
 protected:
  PosiscopeTest() { null_platform::reset(); }
};

TEST_F(PosiscopeTest, LoadPutsTheWindowAboveTheOthersBeforeItIsShown) {
  Form1 viewer;
  viewer.Show();
  const auto& calls = null_platform::window_pos_log();
  // Exactly one call is expected, so showing the window must not place it a second time.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].window, viewer.hWnd());
  EXPECT_EQ(calls[0].insert_after, desktop::HWND_TOPMOST);
  EXPECT_EQ(std::tie(calls[0].x, calls[0].y, calls[0].cx, calls[0].cy, calls[0].flags),
            std::make_tuple(0, 0, 0, 0, 3u));
  EXPECT_TRUE(null_platform::is_topmost(viewer));
  EXPECT_TRUE(null_platform::is_shown(viewer));
  EXPECT_EQ(viewer.form_design().border, forms::BorderStyle::FixedToolWindow);
  EXPECT_FALSE(viewer.form_design().show_in_taskbar);
}

TEST_F(PosiscopeTest, TheLabelsFollowTheCursorTickByTick) {
  Form1 viewer;
  viewer.Show();
  EXPECT_EQ(viewer.lblXpos.Caption(), "0");
  EXPECT_EQ(viewer.lblYpos.Caption(), "0");

  null_platform::move_cursor(-12, 345);  // left of the primary screen
  // Just over a hundredth of a second is enough for the labels to be refreshed; without it they
  // would keep the old position.
  null_platform::run_for(0.011);
  EXPECT_EQ(viewer.lblXpos.Caption(), "-12");
  EXPECT_EQ(viewer.lblYpos.Caption(), "345");

  // The two ends of the 32-bit range. The lower one is written as a subtraction because 2147483648
  // does not fit an int, so its negation would not be one either.
  null_platform::move_cursor(2147483647, -2147483647 - 1);
  null_platform::run_for(0.011);
  EXPECT_EQ(viewer.lblXpos.Caption(), "2147483647");
  EXPECT_EQ(viewer.lblYpos.Caption(), "-2147483648");
  EXPECT_EQ(viewer.lblX.Caption(), "X -");
}

TEST_F(PosiscopeTest, SetTopmostTakesMinusOneOnZeroOffAndIgnoresTheRest) {
  Form1 viewer;
  viewer.Show();
  ViewerModule::SetTopmost(viewer, 0);
  EXPECT_FALSE(null_platform::is_topmost(viewer));
  EXPECT_EQ(null_platform::window_pos_log().back().insert_after, desktop::HWND_NOTOPMOST);
  // A plain 1 does not count as on: these values must make no window call at all.
  for (std::int16_t flag : {std::int16_t{1}, std::int16_t{-2}, std::int16_t{32767}})
    ViewerModule::SetTopmost(viewer, flag);
  // One call came from loading the window and one from the 0 above.
  EXPECT_EQ(null_platform::window_pos_log().size(), 2u);
}

// The close request ends the program by an exception, which travels out through request_close.
TEST_F(PosiscopeTest, ClosingTheWindowEndsTheViewer) {
  Form1 viewer;
  viewer.Show();
  EXPECT_THROW(null_platform::request_close(viewer), null_platform::ProgramEnded);
}

// As Clickloom answers: at once, through the console, without a window.
TEST_F(PosiscopeTest, HelpVersionAndUsageErrorsAnswerWithoutAWindow) {
  // The second case shows that --version is answered even after an unknown option, while an
  // unknown option alone gives status 2 and writes to the error stream.
  const struct {
    std::vector<std::string> arguments;
    int exit_status;
    std::string output;
    std::string errors;
  } cases[] = {
      {{"--help"}, 0, "Usage: posiscope\n", ""},
      {{"--bogus", "--version"}, 0, "Posiscope 1.0\n", ""},
      {{"-x"}, 2, "", "posiscope: '-x' is not understood\nUsage: posiscope | "},
  };
  for (const auto& each : cases) {
    // Console text would otherwise carry over from one case to the next.
    null_platform::reset();
    const null_platform::Started started =
        null_platform::start_program(StartPosiscope(each.arguments));
    EXPECT_FALSE(started.form);
    EXPECT_EQ(started.exit_status, each.exit_status);
    EXPECT_TRUE(null_platform::console_output().starts_with(each.output));
    // Every text starts with an empty string, so the check above proves nothing for a stream that
    // should stay silent; this one does.
    EXPECT_EQ(null_platform::console_output().empty(), each.output.empty());
    EXPECT_TRUE(null_platform::console_errors().starts_with(each.errors));
    EXPECT_EQ(null_platform::console_errors().empty(), each.errors.empty());
  }
  null_platform::reset();
  EXPECT_TRUE(null_platform::start_program(StartPosiscope({})).form);
}

}  // namespace
