// The main program started from a command line, as a desktop's entry point
// starts it.
#include "clickloom/frm_main.hpp"
#include "clickloom/program_start.hpp"
#include "tests/program/program_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using Entries = std::vector<std::string>;

// A list of one action in three quoted lines: the text shown, "-" and the code. The loading test
// expects the first back from texts() and the third from codes(), and the play test expects the
// mouse at x 120.
constexpr const char* kOneClickFile =
    "\"< Left Click > at (120,45)\"\r\n\"-\"\r\n\"10-0120-0045-000\"\r\n";

class CommandLineTest : public ::testing::Test {
 protected:
  null_platform::Started start(const std::vector<std::string>& arguments) {
    return null_platform::start_program(StartClickloom(arguments));
  }
  // The cast is unchecked and the form is dereferenced, so a test must first know that
  // started.form is set.
  static frmMain& main_window(const null_platform::Started& started) {
    return static_cast<frmMain&>(*started.form);
  }
  // Counts presses and releases alone, leaving other mouse calls out. One click adds two, so a
  // list of one click played twice gives 4.
  std::size_t button_events() const {
    std::size_t count = 0;
    for (const auto& call : null_platform::mouse_log()) {
      count += call.kind == null_platform::MouseCall::Kind::Button ? 1 : 0;
    }
    return count;
  }

  tests::FreshDesktop fresh;
  tests::TempFolder folder;
  // Written by folder, so it must stay declared after it: members are built in the order they are
  // declared.
  const std::string list = folder.file("one click.cla", kOneClickFile);
};

TEST_F(CommandLineTest, HelpVersionAndUsageErrorsAnswerWithoutAWindow) {
  // Both texts are only beginnings of what is expected, but an empty one means that nothing at all
  // may be written to that stream.
  struct Case {
    std::vector<std::string> arguments;
    int exit_status;
    std::string output;  // the start of what goes to standard output
    std::string errors;
  };
  // The two --play rows fail differently: "x" is no number, while "0" is one but lies just below
  // the lowest count allowed.
  const Case cases[] = {
      {{"--help"}, 0, "Usage: clickloom [FILE]\n", ""},
      {{"--version"}, 0, "Clickloom 1.0\n", ""},
      {{"--bogus", "list.cla"}, 2, "", "clickloom: unknown option '--bogus'\nUsage: "},
      {{"--play", "x", "list.cla"}, 2, "", "clickloom: --play takes a whole number"},
      {{"--play", "0", "list.cla"},
       2,
       "",
       "clickloom: --play takes a whole number of passes "
       "from 1 to 2,147,483,647, not '0'\n"},
  };
  for (const Case& each : cases) {
    null_platform::reset();
    const null_platform::Started started = start(each.arguments);
    EXPECT_FALSE(started.form) << each.arguments[0];
    EXPECT_EQ(started.exit_status, each.exit_status) << each.arguments[0];
    EXPECT_TRUE(null_platform::console_output().starts_with(each.output)) << each.arguments[0];
    // Any text starts with an empty string, so the check above would pass whatever was printed.
    // Comparing emptiness catches output on a stream that should stay silent.
    EXPECT_EQ(null_platform::console_output().empty(), each.output.empty()) << each.arguments[0];
    EXPECT_TRUE(null_platform::console_errors().starts_with(each.errors)) << each.arguments[0];
    EXPECT_EQ(null_platform::console_errors().empty(), each.errors.empty()) << each.arguments[0];
    EXPECT_TRUE(null_platform::dialogs().empty());
  }
}

TEST_F(CommandLineTest, WithoutAConsoleTheTextComesInABox) {
  null_platform::set_no_console(true);
  EXPECT_EQ(start({"--version"}).exit_status, 0);
  EXPECT_EQ(start({"--bogus"}).exit_status, 2);
  // Nothing is reset between the two starts, so both boxes are here in order: the version first,
  // then the usage error, told apart by their styles.
  const auto boxes = null_platform::message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].prompt, "Clickloom 1.0\n");
  EXPECT_EQ(boxes[0].style, 64);
  EXPECT_EQ(boxes[0].title, "Clickloom");
  EXPECT_TRUE(boxes[1].prompt.starts_with("clickloom: unknown option '--bogus'\n"));
  EXPECT_EQ(boxes[1].style, 48);
}

TEST_F(CommandLineTest, NoArgumentsOpenTheWindowAsAlways) {
  const null_platform::Started started = start({});
  ASSERT_TRUE(started.form);
  EXPECT_FALSE(started.exit_status);
  EXPECT_TRUE(null_platform::is_shown(*started.form));
  EXPECT_EQ(main_window(started).cboActions.ListCount(), 7);
  EXPECT_TRUE(null_platform::dialogs().empty());
  // Exit still ends the program with success.
  try {
    // Exit leaves Click by throwing ProgramEnded, so the line after it is reached only when the
    // program did not end.
    main_window(started).cmdExit.Click();
    ADD_FAILURE() << "Exit did not end the program";
  } catch (const null_platform::ProgramEnded& end) {
    EXPECT_EQ(end.exit_status, 0);
  }
}

TEST_F(CommandLineTest, AFileIsLoadedAsLoadListLoadsItAndNamesTheNextDialog) {
  const null_platform::Started started = start({list});
  ASSERT_TRUE(started.form);
  EXPECT_FALSE(started.exit_status);
  const frmMain& form = main_window(started);
  EXPECT_EQ(form.actions().texts(), Entries{"< Left Click > at (120,45)"});
  EXPECT_EQ(form.actions().codes(), Entries{"10-0120-0045-000"});
  // The path is in the dialog's FileName although no dialog was opened, so the next one starts
  // from this file.
  EXPECT_EQ(form.CommonDialog1.FileName, list);
  EXPECT_TRUE(null_platform::dialogs().empty());
  // Loading alone must not play the list.
  EXPECT_EQ(button_events(), 0u);
}

TEST_F(CommandLineTest, AFileThatCannotBeLoadedGivesLoadListsMessageInTheOpenWindow) {
  // A file that is missing and one that exists but holds nothing get the same message. The reset
  // in each round keeps the box count at one.
  for (const std::string& path : {folder.path() + "/missing.cla", folder.file("empty.cla", "")}) {
    null_platform::reset();
    const null_platform::Started started = start({path});
    ASSERT_TRUE(started.form);
    EXPECT_FALSE(started.exit_status);
    EXPECT_TRUE(null_platform::is_shown(*started.form));
    const auto boxes = null_platform::message_boxes();
    ASSERT_EQ(boxes.size(), 1u) << path;
    EXPECT_EQ(boxes[0].prompt, "File Not Found.");
    EXPECT_EQ(boxes[0].style, 48);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_TRUE(main_window(started).actions().texts().empty());
  }
}

TEST_F(CommandLineTest, PlayRunsEveryPassThenEndsWithSuccess) {
  const null_platform::Started started = start({"--play", "2", list});
  EXPECT_EQ(started.exit_status, 0);
  EXPECT_EQ(button_events(), 4u);  // two passes of one click: down and up each
  EXPECT_EQ(null_platform::mouse_log().front().x, 120);
  EXPECT_TRUE(null_platform::dialogs().empty());  // no prompt: the count is given
}

// Nothing of --play waits for a person: no box, the line on standard error.
TEST_F(CommandLineTest, PlayOfAListThatCannotBeLoadedSaysSoOnStandardErrorAndEndsWithOne) {
  const std::string missing = folder.path() + "/missing.cla";
  const null_platform::Started started = start({"--play", "2", missing});
  EXPECT_EQ(started.exit_status, 1);
  EXPECT_TRUE(null_platform::dialogs().empty());
  EXPECT_EQ(null_platform::console_errors(), "clickloom: " + missing + ": File Not Found.\n");
  EXPECT_EQ(button_events(), 0u);
  // The desktop that cannot be opened ends --play with its own status.
  EXPECT_EQ(StartClickloom({"--play", "2", missing}).exit_status_without_desktop, 4);
  // Without --play the same file gives 1 here, so 4 belongs to --play.
  EXPECT_EQ(StartClickloom({missing}).exit_status_without_desktop, 1);
}

TEST_F(CommandLineTest, StopSaysWhetherAPlaybackOfTheSessionWasStopped) {
  // The rows are two playbacks stopped, none to stop, and a session that can't be reached while
  // one is playing.
  const struct {
    int playing;
    bool unreachable;
    int exit_status;
  } cases[] = {{2, false, 0}, {0, false, 1}, {1, true, 4}};
  for (const auto& each : cases) {
    null_platform::reset();
    null_platform::set_other_playbacks(each.playing);
    null_platform::set_session_unreachable(each.unreachable);
    const null_platform::Started started = start({"--stop"});
    EXPECT_FALSE(started.form);
    EXPECT_EQ(started.exit_status, each.exit_status) << each.playing;
    // One --stop ends both playbacks of the first row, taking 2 to 0. In the unreachable session
    // the one playing is left as it was.
    EXPECT_EQ(null_platform::other_playbacks(), each.unreachable ? each.playing : 0);
    EXPECT_EQ(null_platform::console_errors().empty(), !each.unreachable);
    EXPECT_TRUE(null_platform::dialogs().empty());
  }
}

TEST_F(CommandLineTest, PlayEndedByExitOrTheCloseBoxBeforeItsLastPassEndsWithThree) {
  for (const bool by_exit : {true, false}) {
    null_platform::reset();
    // Declared outside the callback because the timed lambda captures it by reference and runs
    // later, when it must still exist.
    frmMain* window = nullptr;
    forms::Startup startup = StartClickloom({"--play", "1000", list});
    // The program's own callback is copied before it is replaced. The wrapper calls this copy;
    // calling startup.once_shown there would run the wrapper again.
    const auto load_and_play = startup.once_shown;
    startup.once_shown = [&](forms::Form& form) {
      window = &static_cast<frmMain&>(form);
      // Timed before load_and_play, so that the click or the close is already waiting when
      // playback begins.
      null_platform::after(1.0, [&] { by_exit ? window->cmdExit.Click() : window->Unload(); });
      load_and_play(form);
    };
    const null_platform::Started started = null_platform::start_program(startup);
    EXPECT_EQ(started.exit_status, 3) << (by_exit ? "Exit" : "close box");
    // All 1000 passes would log 2000 button events. Fewer than 20 shows that playback was cut
    // short, and more than 0 that it had begun.
    EXPECT_LT(button_events(), 20u);
    EXPECT_GT(button_events(), 0u);
  }
}

TEST_F(CommandLineTest, PlayStoppedByEscEndsWithThreeAndGivesEscBack) {
  // Set before start, which comes back only once playback has ended. The press must report true,
  // which shows that Esc was taken during playback; the last check shows that it no longer is.
  null_platform::after(1.0, [] { EXPECT_TRUE(null_platform::press_stop_key()); });
  const null_platform::Started started = start({"--play", "1000", list});
  EXPECT_EQ(started.exit_status, 3);
  EXPECT_GT(button_events(), 0u);
  EXPECT_LT(button_events(), 20u);
  EXPECT_FALSE(null_platform::stop_key_taken());
}

}  // namespace
