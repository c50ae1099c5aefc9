/*
 * Plays action lists through the main window on a headless desktop with a virtual clock, then
 * compares the logged mouse calls, their times and the dialogs with what the list should give. A
 * test builds its list, answers the loop prompt and runs the whole playback inside the Start Loop
 * click, so start_loop returns when the playback is over, or throws when the program ends.
 * Callbacks given to after() are set before that call, because they fire while the playback waits.
 * The expected times build on the 0.2 s settle between a click's move and its press.
 */
#include <fstream>

#include "platform/desktop.hpp"
#include "tests/program/program_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using Kind = null_platform::MouseCall::Kind;
using tests::MainWindowTest;
using Entries = std::vector<std::string>;

using PlaybackTest = MainWindowTest;

struct Click {
  std::int32_t x, y;
  std::uint32_t down_flags;
  double at;  // virtual seconds after the test began
};

// A click logs three calls, a move, a press and a release, so three passes log nine and pass p
// begins at index 3p.
TEST_F(PlaybackTest, TheTypicalRoadClicksThreeTimes) {
  add_action("< Left Click >", "120", "45");
  start_loop("3");
  const auto& log = null_platform::mouse_log();
  ASSERT_EQ(log.size(), 9u);
  for (std::size_t pass = 0; pass < 3; ++pass) {
    const auto& move = log[pass * 3];
    const auto& down = log[pass * 3 + 1];
    const auto& up = log[pass * 3 + 2];
    EXPECT_EQ(move.kind, Kind::Move);
    EXPECT_EQ((std::vector{move.x, move.y, down.x, down.y}), (std::vector{120, 45, 120, 45}));
    EXPECT_EQ(down.flags, desktop::MOUSEEVENTF_LEFTDOWN);
    EXPECT_EQ(up.flags, desktop::MOUSEEVENTF_LEFTUP);
    // The settle lies between the move and the press; the release follows the press with no
    // virtual time between them.
    EXPECT_NEAR(down.time - move.time, 0.2, 0.01);
    EXPECT_EQ(up.time, down.time);
  }
  // The loop prompt is the last dialog, since it is answered after the list is built.
  const auto& asked = null_platform::dialogs().back();
  EXPECT_EQ(asked.prompt,
            "Please enter how many times you want these actions to loop (from 1 to "
            "2,000,000,000): ");
  EXPECT_EQ(asked.title, "Enter Times To Loop");
  EXPECT_TRUE(null_platform::message_boxes().empty());
}

// The End step adds its own second and no mouse event. With the 5 s pause and the settle a pass
// lasts 6.2 s, so the second press is due at 12.4 s.
TEST_F(PlaybackTest, PauseEndStepThenClickTwice) {
  add_pause("5");
  add_action("[ End Actions  ]", "0", "0");
  add_action("< Right Click >", "10", "10");
  start_loop("2");
  const auto events = buttons();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].flags, desktop::MOUSEEVENTF_RIGHTDOWN);
  EXPECT_EQ(events[1].flags, desktop::MOUSEEVENTF_RIGHTUP);
  // Each pass: 5 s, 1 s, then the 0.2 s settle; the second follows at once.
  EXPECT_NEAR(events[0].time - start, 6.2, 0.03);
  // Index 2 is the second pass's press, as every click puts a press and a release in this filtered
  // list.
  EXPECT_NEAR(events[2].time - start, 12.4, 0.05);
}

// Zero and a negative number are accepted as counts: they play nothing and raise no message,
// unlike the answers that are no count at all. Spaces around a number are ignored.
TEST_F(PlaybackTest, CountsOfNoneOrOnePass) {
  add_action("< Left Click >", "1", "1");
  for (const char* none : {"0", "-5"}) {
    start_loop(none);
    // The log keeps growing through a test, so this has to be checked before the pass below adds
    // its calls.
    EXPECT_TRUE(null_platform::mouse_log().empty()) << none;
  }
  start_loop(" 1 ");
  EXPECT_EQ(buttons().size(), 2u);
  EXPECT_TRUE(null_platform::message_boxes().empty());
}

TEST_F(PlaybackTest, CancelOrAnEmptyAnswerPlaysNothingAndSaysNothing) {
  add_action("< Left Click >", "1", "1");
  // The button is clicked directly here, because start_loop would queue an answer of its own
  // beside the cancel.
  null_platform::cancel_input_box();
  form.cmdStart.Click();
  start_loop("   ");
  EXPECT_TRUE(null_platform::mouse_log().empty());
  EXPECT_TRUE(null_platform::message_boxes().empty());
}

// Two messages are told apart: one for text that is no whole number, including commas that do not
// part groups of three, and one for whole numbers beyond 32 bits. 2147483648 is one above the
// largest such value and -2,147,483,649 one below the smallest.
TEST_F(PlaybackTest, AnAnswerThatIsNoCountIsExplainedAndPlaysNothing) {
  constexpr const char* kNotACount =
      "Please enter a whole number of times, such as 3 or 2,000,000,000.";
  constexpr const char* kOutOfRange = "Please enter a number of times from 1 to 2,147,483,647.";
  const std::pair<const char*, const char*> cases[] = {
      {"three", kNotACount},          {"1.5", kNotACount},
      {"1,23,456", kNotACount},       {"2147483648", kOutOfRange},
      {"3,000,000,000", kOutOfRange}, {"-2,147,483,649", kOutOfRange}};
  add_action("< Left Click >", "1", "1");
  for (const auto& [answer, message] : cases) {
    start_loop(answer);
    const auto boxes = null_platform::message_boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().prompt, message) << answer;
    EXPECT_EQ(boxes.back().style, 48);
    EXPECT_EQ(boxes.back().title, "Enter Times To Loop");
  }
  // Equal counts mean one message for each refused answer, none of them doubled.
  EXPECT_EQ(null_platform::message_boxes().size(), std::size(cases));
  EXPECT_TRUE(null_platform::mouse_log().empty());
}

TEST_F(PlaybackTest, AClockStepWithinASettleStillMakesEveryPass) {
  add_action("< Left Click >", "1", "1");
  // The settle's first elapsed-time test passes at once, so no handler runs
  // during the pass: the pass clicked all the same, and the next ones follow.
  null_platform::step_clock_after_next_reading(0.25);
  start_loop("3");
  // Three passes of a press and a release make six; a playback that gave up after the stepped pass
  // would leave two.
  EXPECT_EQ(buttons().size(), 6u);
}

// 2,147,483,647 is the largest signed 32-bit value, so the count must be held without overflow.
TEST_F(PlaybackTest, TheLargestCountIsTakenAndPlays) {
  add_action("< Left Click >", "1", "1");
  // Presses fall at 0.2, 0.4, 0.6, 0.8 and 1.0 s; 1.1 s lies in the sixth click's settle, before
  // its press at 1.2 s.
  null_platform::after(1.1, [this] { form.cmdExit.Click(); });
  EXPECT_THROW(start_loop("2,147,483,647"), null_platform::ProgramEnded);
  EXPECT_EQ(buttons().size(), 10u);  // five settled clicks before Exit
}

TEST_F(PlaybackTest, ListsThatPlayNothingReturnAtOnceWhateverTheCount) {
  start_loop("2147483647");  // the prompt is shown for an empty list too
  EXPECT_EQ(null_platform::dialogs().size(), 1u);
  // Entries with no kind code of the four, a display text among them.
  form.ShowList(
      ActionList({.texts = {}, .codes = {"< Left Click > at (120,45)", "", "99-0001-0001-000"}}));
  add_pause("0");
  start_loop("2,000,000,000");
  EXPECT_TRUE(null_platform::mouse_log().empty());
  // The exact comparison holds because no wait took place, not even one for a single pass of the
  // two billion.
  EXPECT_EQ(null_platform::now(), start);
}

// A pause that waits is a pass that acted, though it clicks nothing: every
// pass of a list of pauses waits again, the zero pause among them adding nothing.
TEST_F(PlaybackTest, AListOfPausesWaitsInEveryPass) {
  add_pause("0");
  add_pause("2");
  for (int passes : {1, 4}) {
    SCOPED_TRACE(passes);
    // Taken anew for each count, as the clock has already moved on by the time the second one
    // runs.
    const double began = null_platform::now();
    start_loop(std::to_string(passes));
    // The allowance grows with the passes: four passes should take 8 s, give or take 0.2 s.
    EXPECT_NEAR(null_platform::now() - began, 2.0 * passes, 0.05 * passes);
  }
  EXPECT_TRUE(null_platform::mouse_log().empty());
  EXPECT_TRUE(null_platform::message_boxes().empty());
}

// The outer move is logged at 0 s and the nested loop starts at 0.1 s, taking indexes 1 to 9 and
// three settles, so it ends at 0.7 s. The outer settle ran out long before, so its press comes at
// once at index 10. The outer release and second pass fill 11 to 14.
TEST_F(PlaybackTest, ANestedStartLoopMakesAllItsPassesInsideTheWait) {
  add_action("< Left Click >", "1", "1");
  null_platform::after(0.1, [this] { start_loop("3"); });
  start_loop("2");
  const auto& log = null_platform::mouse_log();
  ASSERT_EQ(log.size(), 15u);          // five clicks
  EXPECT_EQ(log[0].kind, Kind::Move);  // the outer click's move...
  EXPECT_EQ(log[1].kind, Kind::Move);  // ...then the nested playback whole
  EXPECT_NEAR(log[9].time - start, 0.7, 0.03);
  EXPECT_EQ(log[10].kind, Kind::Button);  // the outer click goes on
  EXPECT_NEAR(log[10].time - start, 0.7, 0.03);
}

// The pass under way keeps the length it started with: pass one plays the left click alone, and
// pass two plays the left and then the right.
TEST_F(PlaybackTest, AnActionAddedDuringAPassPlaysFromTheNextPass) {
  add_action("< Left Click >", "1", "1");
  null_platform::after(0.1, [this] { add_action("< Right Click >", "2", "2"); });
  start_loop("2");
  std::vector<std::uint32_t> downs;
  for (const auto& event : buttons()) {
    if (event.flags == desktop::MOUSEEVENTF_LEFTDOWN ||
        event.flags == desktop::MOUSEEVENTF_RIGHTDOWN) {
      downs.push_back(event.flags);
    }
  }
  EXPECT_EQ(downs, (std::vector{desktop::MOUSEEVENTF_LEFTDOWN, desktop::MOUSEEVENTF_LEFTDOWN,
                                desktop::MOUSEEVENTF_RIGHTDOWN}));
}

// The list is emptied during the first settle. That click still finishes its press and release,
// while the second entry and the other four passes find nothing to play.
TEST_F(PlaybackTest, ClearListDuringAPassEndsWhatIsLeft) {
  add_action("< Left Click >", "1", "1");
  add_action("< Left Click >", "2", "2");
  null_platform::after(0.1, [this] { form.cmdClearList.Click(); });
  start_loop("5");
  EXPECT_EQ(buttons().size(), 2u);  // the click under way, then nothing more
}

TEST_F(PlaybackTest, LoadListDuringAPassPlaysWhateverStandsAtEachIndex) {
  tests::TempFolder folder;
  // Three display texts, the \"-\" divider, then three codes. The x values 7, 8 and 9 show which
  // index of the new list was played.
  const std::string file = folder.file(
      "new.cla",
      "\"a\"\r\n\"b\"\r\n\"c\"\r\n\"-\"\r\n\"10-0007-0007-000\"\r\n\"10-0008-0008-000\"\r\n"
      "\"10-0009-0009-000\"\r\n");
  add_action("< Left Click >", "1", "1");
  add_action("< Left Click >", "2", "2");
  null_platform::after(0.1, [&] {
    null_platform::answer_file_dialog(file);
    form.cmdLoad.Click();
  });
  start_loop("2");
  std::vector<std::int32_t> moves;
  for (const auto& call : null_platform::mouse_log()) {
    if (call.kind == Kind::Move) moves.push_back(call.x);
  }
  // Pass one: its first click, then index 1 of the new list; pass two: the new list.
  EXPECT_EQ(moves, (std::vector<std::int32_t>{1, 8, 7, 8, 9}));
}

// Exit at 2 s falls inside the 5 s pause, so the exception leaves start_loop before the click that
// follows the pause.
TEST_F(PlaybackTest, ExitDuringAWaitPlaysNothingMore) {
  add_pause("5");
  add_action("< Left Click >", "1", "1");
  null_platform::after(2, [this] { form.cmdExit.Click(); });
  EXPECT_THROW(start_loop("3"), null_platform::ProgramEnded);
  EXPECT_TRUE(null_platform::mouse_log().empty());
  EXPECT_FALSE(form.Loaded());
}

TEST_F(PlaybackTest, ClosingTheWindowDuringASettleEndsTheProgramLikeExit) {
  add_action("< Left Click >", "1", "1");
  null_platform::after(0.1, [this] { null_platform::request_close(form); });
  EXPECT_THROW(start_loop("3"), null_platform::ProgramEnded);
  // The move was made before the settle, so the check covers button events and not the whole log.
  EXPECT_TRUE(buttons().empty());
}

TEST_F(PlaybackTest, FollowsTheCodeListAloneWhenTheListsAreOutOfStep) {
  // One text stands against two codes. Both codes play: 10 gives a left click at (3,4) and 01 a
  // right click at (5,6), whose press is event 2.
  form.ShowList(ActionList(
      {.texts = {"< Left Click > at (1,1)"}, .codes = {"10-0003-0004-000", "01-0005-0006-000"}}));
  start_loop("1");
  const auto events = buttons();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[2].flags, desktop::MOUSEEVENTF_RIGHTDOWN);
  EXPECT_EQ(events[2].x, 5);
}

}  // namespace
