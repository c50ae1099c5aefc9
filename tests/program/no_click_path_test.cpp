// A desktop where no program may click (a Wayland compositor that offers
// neither a virtual pointer nor the remote-desktop portal): a playback that
// would click says why, once, and clicks nothing; one that only waits runs.
#include "clickloom/frm_main.hpp"
#include "clickloom/program_start.hpp"
#include "platform/desktop.hpp"
#include "tests/program/program_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

// Serves both as the reason given to the platform and as the text expected back, so the tests show
// that it reaches the user unchanged.
constexpr const char* kWhy =
    "The desktop \"weston\" lets no program click: it offers no virtual pointer.";

class NoClickPathTest : public tests::MainWindowTest {
 protected:
  // SetUp runs after the whole fixture is constructed, so the window already exists when clicking
  // is ruled out.
  void SetUp() override { null_platform::set_no_click_path(kWhy); }
};

TEST_F(NoClickPathTest, StartLoopSaysWhyOnceAndClicksNothing) {
  // The pause stands first on purpose: if the check came only at the first click, a second would
  // have passed by then.
  add_pause("1");
  add_action("< Left Click >", "120", "45");
  add_action("< Right Click >", "10", "10");
  const double before = null_platform::now();
  start_loop("3");
  const auto boxes = null_platform::message_boxes();
  // Two clicks in three passes would be six chances to complain, yet there is one box.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, kWhy);
  EXPECT_EQ(boxes[0].style, 48);
  EXPECT_EQ(boxes[0].title, "Clickloom");
  EXPECT_TRUE(null_platform::mouse_log().empty());
  EXPECT_EQ(null_platform::now(), before);  // not even the pause ran
}

TEST_F(NoClickPathTest, AListThatOnlyWaitsStillPlays) {
  add_pause("2");
  add_action("[ End Actions  ]", "0", "0");
  const double before = null_platform::now();
  start_loop("2");
  EXPECT_TRUE(null_platform::message_boxes().empty());
  // Two passes of a 2 second pause and the 1 second that End Actions waits.
  EXPECT_NEAR(null_platform::now() - before, 6.0, 0.05);
}

// Needs no window of its own, since each test starts the program from its command-line arguments.
class NoClickPathCommandLineTest : public ::testing::Test {
 protected:
  null_platform::Started start(const std::vector<std::string>& arguments) {
    return null_platform::start_program(StartClickloom(arguments));
  }
  tests::FreshDesktop fresh;
  tests::TempFolder folder;
};

TEST_F(NoClickPathCommandLineTest, PlayEndsWithFourAndTheReasonOnStandardError) {
  null_platform::set_no_click_path(kWhy);
  // One text, the separator and one code, a left click at (120,45).
  const std::string list = folder.file("clicks.cla", "\"a\"\r\n\"-\"\r\n\"10-0120-0045-000\"\r\n");
  EXPECT_EQ(start({"--play", "2", list}).exit_status, 4);
  // The reason appears once, although two passes were asked for, and no dialog opens.
  EXPECT_EQ(null_platform::console_errors(), std::string(kWhy) + "\n");
  EXPECT_TRUE(null_platform::mouse_log().empty());
  EXPECT_TRUE(null_platform::dialogs().empty());
}

TEST_F(NoClickPathCommandLineTest, CheckNamesEachPathAndEndsWithZeroOnlyWhenClicksCanBeSent) {
  EXPECT_EQ(start({"--check"}).exit_status, 0);
  EXPECT_EQ(null_platform::console_output(),
            "session: null\nclicks: recorded\nstop: Esc\nposiscope sees the pointer: everywhere\n");

  // Clears the output of the first check, so that the text below can only come from the second.
  null_platform::reset();
  null_platform::set_no_click_path(kWhy);
  EXPECT_EQ(start({"--check"}).exit_status, 4);
  // Only the first two lines are fixed here; what follows them is left open.
  EXPECT_TRUE(null_platform::console_output().starts_with(
      std::string("session: null\nclicks: none (") + kWhy + ")\n"));
  EXPECT_TRUE(null_platform::mouse_log().empty());
  // With no desktop to open, clicks cannot be sent either.
  EXPECT_EQ(StartClickloom({"--check"}).exit_status_without_desktop, 4);
}

}  // namespace
