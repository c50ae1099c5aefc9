// Clickloom started with a list to open or to play, as a file manager or a
// script starts it.
#include "tests/e2e_linux/desktop_test.hpp"

namespace e2e {
namespace {

using namespace frm_main;

// Five quoted lines, each ended by CR LF: two readable entries, a dash, then one record for each
// entry. When played, "10-0120-0045-000" arrives as button 1 at x 120 and "01-0200-0050-000" as
// button 3 at y 50. Both y values, 45 and 50, lie inside the recorder's band of 100 pixels, so the
// tests can count these clicks.
constexpr const char* kTwoClicksFile =
    "\"< Left Click > at (120,45)\"\r\n\"< Right Click > at (200,50)\"\r\n\"-\"\r\n"
    "\"10-0120-0045-000\"\r\n\"01-0200-0050-000\"\r\n";

using CommandLineTest = DesktopTest;

TEST_F(CommandLineTest, AListGivenToOpenSavesBackByteForByte) {
  const std::string list = folder_.file("two clicks.cla", kTwoClicksFile);
  start_clickloom({list});
  const std::string copy = folder_.path() + "/copy.cla";
  click_at(at(cmdSave));
  // The dialog has to be up before ctrl+a is sent, or the keys would go elsewhere.
  ASSERT_FALSE(wait_for_window("Save As").empty());
  pause_for(0.2);
  press_keys({"ctrl+a"});
  answer_dialog("Save As", copy, Typing{50, 0.5});
  EXPECT_EQ(tests::read_bytes(copy), kTwoClicksFile);
}

TEST_F(CommandLineTest, PlayClicksEveryPassThenEndsWithSuccess) {
  start_recorder();
  const std::string list = folder_.file("two clicks.cla", kTwoClicksFile);
  tests::ChildProcess clickloom({program("clickloom"), "--play", "2", list});
  ASSERT_TRUE(clickloom.wait_for_exit(20)) << "still playing";
  EXPECT_EQ(clickloom.exit_status(), 0);
  const std::vector<tests::Click> seen = clicks();
  // Fatal, because the loop below indexes up to seen[3]: pass 0 reads entries 0 and 1, pass 1
  // reads 2 and 3.
  ASSERT_EQ(seen.size(), 4u);
  for (std::size_t pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(seen[pass * 2].button, 1);
    EXPECT_EQ(seen[pass * 2].x, 120);
    EXPECT_EQ(seen[pass * 2 + 1].button, 3);
    EXPECT_EQ(seen[pass * 2 + 1].y, 50);
  }
}

TEST_F(CommandLineTest, PlayStoppedByEscInAnotherProgramEndsWithThree) {
  start_recorder();
  const std::string list = folder_.file("two clicks.cla", kTwoClicksFile);
  tests::ChildProcess clickloom({program("clickloom"), "--play", "1000", list});
  // Two clicks prove that playing has begun, so Esc meets a running list and not a program still
  // starting.
  ASSERT_TRUE(wait_for_clicks(2, 20));
  focus_window_under_pointer();  // the recorder, where the clicks land
  press_keys({"Escape"});
  ASSERT_TRUE(clickloom.wait_for_exit(5)) << "still playing";
  EXPECT_EQ(clickloom.exit_status(), 3);
  // A full run would make 2000 clicks, 1000 passes of two, so a count under 20 shows that Esc cut
  // it short.
  EXPECT_LT(clicks().size(), 20u);
}

// On X11 clicks go through XTest, and the caption's Esc is taken from the
// whole display; without a display neither --check nor --play can click.
TEST_F(CommandLineTest, CheckNamesTheX11PathsAndNoDisplayEndsCheckAndPlayWithFour) {
  EXPECT_EQ(tests::run_and_read({program("clickloom"), "--check"}),
            "session: X11\nclicks: XTest\nstop: Esc, taken from the whole X display\n"
            "posiscope sees the pointer: everywhere\n");
  const std::string list = folder_.file("two clicks.cla", kTwoClicksFile);
  // This changes the test process's own environment, so the --check that needs the display runs
  // before it.
  unsetenv("DISPLAY");
  const std::vector<std::vector<std::string>> commands = {
      {program("clickloom"), "--check"}, {program("clickloom"), "--play", "1", list}};
  for (const std::vector<std::string>& command : commands) {
    tests::ChildProcess refused(command, {.output_path = {}, .quiet = true});
    ASSERT_TRUE(refused.wait_for_exit(10)) << command[1];
    EXPECT_EQ(refused.exit_status(), 4) << command[1];
  }
}

// The X display decides the session: an X server started under a Wayland
// desktop (as a test's Xvfb is) keeps XTest, whatever the Wayland
// variables say, and --check answers so.
TEST_F(CommandLineTest, AnXServerUnderAWaylandDesktopIsStillX11AndXTestClicks) {
  start_recorder();
  setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  setenv("XDG_SESSION_TYPE", "wayland", 1);
  EXPECT_EQ(tests::run_and_read({program("clickloom"), "--check"}),
            "session: X11\nclicks: XTest\nstop: Esc, taken from the whole X display\n"
            "posiscope sees the pointer: everywhere\n");
  const std::string list = folder_.file("two clicks.cla", kTwoClicksFile);
  tests::ChildProcess clickloom({program("clickloom"), "--play", "1", list});
  ASSERT_TRUE(clickloom.wait_for_exit(20)) << "still playing";
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("XDG_SESSION_TYPE");
  EXPECT_EQ(clickloom.exit_status(), 0);
  EXPECT_EQ(clicks().size(), 2u);
}

TEST_F(CommandLineTest, HelpAndUsageErrorsNeedNoDisplay) {
  // Without a display --play ends with 4, so the 2 expected below for an unknown option shows that
  // arguments are judged before a display is sought.
  unsetenv("DISPLAY");
  EXPECT_EQ(tests::run_and_read({program("clickloom"), "--version"}), "Clickloom 1.0\n");
  tests::ChildProcess refused({program("clickloom"), "--bogus"},
                              {.output_path = {}, .quiet = true});
  ASSERT_TRUE(refused.wait_for_exit(10));
  EXPECT_EQ(refused.exit_status(), 2);
  // The viewer answers as Clickloom does, without opening its window.
  EXPECT_EQ(tests::run_and_read({program("posiscope"), "--version"}), "Posiscope 1.0\n");
  EXPECT_TRUE(
      tests::run_and_read({program("posiscope"), "--help"}).starts_with("Usage: posiscope\n"));
}

}  // namespace
}  // namespace e2e
