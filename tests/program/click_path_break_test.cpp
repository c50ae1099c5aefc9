// A click path that the desktop breaks while a playback runs (the portal's
// session closed, a point on a monitor the user did not share): the playback
// ends at once, says why once, and nothing is told as success.
#include <algorithm>

#include "clickloom/frm_main.hpp"
#include "clickloom/program_start.hpp"
#include "platform/desktop.hpp"
#include "tests/program/program_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using Break = desktop::ClickPathBreak;

const Break kEnded{Break::Kind::DesktopEnded, "the desktop closed the remote-desktop session"};
const Break kNotShared{Break::Kind::PointNotShared,
                       "the point (1500, 300) is on a monitor that was not shared"};

struct Case {
  const char* what;
  Break why;
  const char* message;
  const char* caption;
};
const Case kCases[] = {
    {"the desktop ended it", kEnded,
     "The desktop ended remote control: the desktop closed the remote-desktop session. The "
     "playback stopped; the next one asks the desktop again.",
     "Clickloom - the desktop ended remote control"},
    {"a point not shared", kNotShared,
     "The playback stopped: the point (1500, 300) is on a monitor that was not shared. The next "
     "playback asks the desktop again: share that monitor too.",
     "Clickloom - stopped at a point on a monitor not shared"},
};

class ClickPathBreakTest : public tests::MainWindowTest {
 protected:
  void SetUp() override {
    add_action("< Left Click >", "120", "45");
    add_pause("1");
  }
};

// The break comes in the pause of the first pass: no click after it, one
// message (the caption saying it too while it shows), and the window as
// before once it is closed.
TEST_F(ClickPathBreakTest, EndsThePlaybackAtOnceAndSaysWhyOnce) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::size_t boxes_before = null_platform::message_boxes().size();
    const std::size_t buttons_before = buttons().size();
    const double begun = null_platform::now();
    null_platform::after(0.5, [&] { EXPECT_TRUE(null_platform::break_click_path(c.why)); });
    start_loop("100");
    EXPECT_NEAR(null_platform::now() - begun, 0.5, 0.05);
    EXPECT_EQ(buttons().size() - buttons_before, 2u);  // the first click alone
    const auto boxes = null_platform::message_boxes();
    ASSERT_EQ(boxes.size(), boxes_before + 1);
    EXPECT_EQ(boxes.back().prompt, c.message);
    const auto captions = null_platform::captions_written(form);
    EXPECT_NE(std::find(captions.begin(), captions.end(), c.caption), captions.end());
    EXPECT_EQ(form.Caption(), "Clickloom");
    EXPECT_FALSE(null_platform::stop_key_taken());
    EXPECT_FALSE(null_platform::break_click_path(kEnded)) << "still listened after the playback";
  }
}

// A Start Loop nested in the pause breaks with its outer one: one message.
TEST_F(ClickPathBreakTest, ANestedPlaybackBreaksWithItsOuterOneAndOneMessageSaysSo) {
  null_platform::after(0.2, [this] { start_loop("5"); });
  null_platform::after(0.4, [] { null_platform::break_click_path(kEnded); });
  start_loop("3");
  EXPECT_EQ(null_platform::message_boxes().size(), 1u);
  EXPECT_EQ(form.Caption(), "Clickloom");
}

class ClickPathBreakCommandLineTest : public ::testing::Test {
 protected:
  tests::FreshDesktop fresh;
  tests::TempFolder folder;
};

TEST_F(ClickPathBreakCommandLineTest, PlayEndsWithFourAndTheReasonOnStandardError) {
  const std::string list = folder.file(
      "clicks.cla", "\"a\"\r\n\"b\"\r\n\"-\"\r\n\"10-0120-0045-000\"\r\n\"00-0000-0000-001\"\r\n");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    null_platform::reset();
    std::size_t calls_at_break = 0;
    null_platform::after(2.5, [&] {
      calls_at_break = null_platform::mouse_log().size();
      EXPECT_TRUE(null_platform::break_click_path(c.why));
    });
    EXPECT_EQ(null_platform::start_program(StartClickloom({"--play", "10", list})).exit_status, 4);
    EXPECT_EQ(null_platform::console_errors(), std::string(c.message) + "\n");
    EXPECT_GT(calls_at_break, 0u);
    EXPECT_EQ(null_platform::mouse_log().size(), calls_at_break);
    EXPECT_TRUE(null_platform::dialogs().empty());
  }
}

}  // namespace
