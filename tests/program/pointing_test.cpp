// Building the list by pointing: F8 takes the pointer's position, Shift+F8
// adds it, F9 records the user's own clicks.
#include <filesystem>
#include <fstream>

#include "tests/program/program_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using Button = desktop::MouseButtonPress::Button;
using Entries = std::vector<std::string>;
using tests::MainWindowTest;

// Each test plays the user's part: keys go to the form through KeyDown, while the pointer, the
// clicks and the clock are those of null_platform. Seconds pass only on its clock, so a gap of
// 1200 seconds costs the test nothing.
class PointingTest : public MainWindowTest {
 protected:
  // The result says whether the form took the key: true for F8 and F9 even when they end up adding
  // or starting nothing, false for a key left to the controls.
  bool press_key(int key, bool shift = false) { return form.KeyDown(key, shift); }
  // The user presses a button at a point, `after` seconds from now.
  void press_after(double after, Button button, int x, int y) {
    // The delay counts from the previous step, not from the start of the test, so successive calls
    // add up. A true result from press_button means that a recording is listening, not that the
    // press became an entry: a press on the program's own window gives true as well.
    null_platform::run_for(after);
    EXPECT_TRUE(null_platform::press_button(button, x, y));
  }
  // A recording holds three things, and ending it must give back each: the watch on button
  // presses, the stop key and the caption.
  void expect_not_recording() {
    EXPECT_FALSE(null_platform::watching_button_presses());
    EXPECT_FALSE(null_platform::stop_key_taken());
    EXPECT_EQ(form.Caption(), "Clickloom");
  }
};

TEST_F(PointingTest, F8TakesThePointerPositionIntoTheBoxesWhereTheyCanHoldIt) {
  struct Case {
    int x, y;
    bool fits;
  };
  // Both ends of the range, -999 and 9999, are taken; one step beyond either end is refused, tried
  // for x and for y in turn.
  for (const Case& c :
       {Case{120, 45, true}, Case{-999, 9999, true}, Case{0, 0, true}, Case{-1000, 5, false},
        Case{10000, 5, false}, Case{5, -1000, false}, Case{5, 10000, false}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // Known texts show whether a refused position left the boxes alone. For (5,-1000) the x alone
    // would fit, yet it must not be written either: both boxes change or neither does.
    form.txtXpos.SetText("7");
    form.txtYpos.SetText("8");
    const std::size_t messages = null_platform::message_boxes().size();
    null_platform::move_cursor(c.x, c.y);
    EXPECT_TRUE(press_key(forms::kKeyF8));
    if (c.fits) {
      EXPECT_EQ(form.txtXpos.Text(), std::to_string(c.x));
      EXPECT_EQ(form.txtYpos.Text(), std::to_string(c.y));
      EXPECT_EQ(null_platform::message_boxes().size(), messages);
    } else {
      EXPECT_EQ(form.txtXpos.Text(), "7");
      EXPECT_EQ(form.txtYpos.Text(), "8");
      ASSERT_EQ(null_platform::message_boxes().size(), messages + 1);
      const auto box = null_platform::message_boxes().back();
      EXPECT_NE(box.prompt.find("-999 to 9999"), std::string::npos) << box.prompt;
      EXPECT_EQ(box.style, 48);
    }
  }
  EXPECT_TRUE(form.actions().texts().empty());  // F8 alone adds nothing
  EXPECT_FALSE(press_key(forms::kKeyF1));       // the other keys stay the controls'
}

TEST_F(PointingTest, ShiftF8AddsThePointWithThePickedEntryAsAddActionDoes) {
  null_platform::move_cursor(640, 48);
  struct Case {
    int pick;
    Entries texts;       // nothing added for a separator
    std::string dialog;  // the title of the dialog it shows, if any
  };
  const std::vector<Case> cases = {
      {0, {"< Left Click > at (640,48)"}, ""},
      {1, {}, "Actions"},
      {2, {"< Right Click > at (640,48)"}, ""},
      {4, {"[ Pause Action ] for 005 seconds  at (640,48)"}, "Enter Pause Time"},
      {5, {"[ End Actions  ] at (640,48)"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(form.cboActions.List(c.pick));
    // Each case starts from an empty list, so the texts compared below are this case's own.
    form.cmdClearList.Click();
    form.cboActions.SetListIndex(c.pick);
    const std::size_t dialogs = null_platform::dialogs().size();
    // The answer has to be waiting before the key is pressed, because the prompt opens and closes
    // inside KeyDown.
    if (c.pick == 4) null_platform::answer_input_box("5");
    EXPECT_TRUE(press_key(forms::kKeyF8, /*shift=*/true));
    EXPECT_EQ(form.actions().texts(), c.texts);
    EXPECT_EQ(form.actions().codes().size(), c.texts.size());
    ASSERT_EQ(null_platform::dialogs().size(), dialogs + (c.dialog.empty() ? 0 : 1));
    if (!c.dialog.empty()) {
      EXPECT_EQ(null_platform::dialogs().back().title, c.dialog);
    }
  }
  // Only the last case's entry is left. Its code pads each coordinate to four digits, so (640,48)
  // becomes 0640-0048, and the last field, the pause's seconds, stays 000.
  EXPECT_EQ(form.actions().codes(), Entries{"11-0640-0048-000"});
}

TEST_F(PointingTest, WhereThePointerCannotBeReadF8LetsTheUserClickThePoint) {
  using desktop::PointPick;
  // With the pointer hidden, F8 has no position to read and asks the desktop for a point instead.
  null_platform::hide_cursor(true);
  form.cboActions.SetListIndex(0);  // < Left Click >
  struct Case {
    PointPick answer;
    bool shift;
    std::string x, y;  // the boxes afterwards
    Entries texts;
    bool message;  // "cannot read where the pointer is"
  };
  // A picked point goes into the boxes, and with Shift into the list too. A cancelled pick changes
  // nothing and stays silent, even with Shift; only a pick that the desktop cannot offer brings
  // the message.
  for (const Case& c : {
           Case{PointPick::Picked, false, "300", "-400", {}, false},
           Case{PointPick::Picked, true, "300", "-400", {"< Left Click > at (300,-400)"}, false},
           Case{PointPick::Cancelled, true, "7", "8", {}, false},
           Case{PointPick::Unavailable, false, "7", "8", {}, true},
       }) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    form.cmdClearList.Click();
    form.txtXpos.SetText("7");
    form.txtYpos.SetText("8");
    const std::size_t messages = null_platform::message_boxes().size();
    const int picks = null_platform::point_picks();
    null_platform::answer_point_pick(c.answer, 300, -400);
    EXPECT_TRUE(press_key(forms::kKeyF8, c.shift));
    EXPECT_EQ(null_platform::point_picks(), picks + 1);
    EXPECT_EQ(form.txtXpos.Text(), c.x);
    EXPECT_EQ(form.txtYpos.Text(), c.y);
    EXPECT_EQ(form.actions().texts(), c.texts);
    ASSERT_EQ(null_platform::message_boxes().size(), messages + (c.message ? 1 : 0));
    if (c.message) {
      EXPECT_EQ(null_platform::message_boxes().back().prompt,
                "Clickloom cannot read where the pointer is on this desktop.");
    }
  }
  // A pointer that can be read is read: no pick opens.
  null_platform::hide_cursor(false);
  null_platform::move_cursor(5, 6);
  const int picks = null_platform::point_picks();
  EXPECT_TRUE(press_key(forms::kKeyF8));
  EXPECT_EQ(null_platform::point_picks(), picks);
  EXPECT_EQ(form.txtXpos.Text(), "5");
}

TEST_F(PointingTest, ARecordingAddsEachClickWithPausesThatKeepItsRhythm) {
  EXPECT_TRUE(press_key(forms::kKeyF9));
  EXPECT_EQ(form.Caption(), "Clickloom - recording, 0 clicks - Esc ends");
  press_after(0, Button::Left, 900, 200);
  EXPECT_EQ(form.Caption(), "Clickloom - recording, 1 click - Esc ends");
  // The gap of 0.3 seconds gives no pause entry, 1.0 gives 001 and 2.6 gives 002. The 1200 seconds
  // further down become 999, the most that the three-digit field holds.
  press_after(0.3, Button::Right, 300, 400);
  press_after(1.0, Button::Left, 10, 20);
  press_after(2.6, Button::Right, 30, 40);
  press_after(1200, Button::Left, 50, 60);
  EXPECT_EQ(form.Caption(), "Clickloom - recording, 5 clicks - Esc ends");
  // A pause stands before the click it delays and carries that click's position, not the position
  // of the click before it.
  EXPECT_EQ(form.actions().texts(),
            (Entries{"< Left Click > at (900,200)", "< Right Click > at (300,400)",
                     "[ Pause Action ] for 001 seconds  at (10,20)", "< Left Click > at (10,20)",
                     "[ Pause Action ] for 002 seconds  at (30,40)", "< Right Click > at (30,40)",
                     "[ Pause Action ] for 999 seconds  at (50,60)", "< Left Click > at (50,60)"}));
  EXPECT_EQ(
      form.actions().codes(),
      (Entries{"10-0900-0200-000", "01-0300-0400-000", "00-0010-0020-001", "10-0010-0020-000",
               "00-0030-0040-002", "01-0030-0040-000", "00-0050-0060-999", "10-0050-0060-000"}));
  EXPECT_TRUE(press_key(forms::kKeyF9));
  expect_not_recording();

  // Played back, the presses come as far apart as the user's did, to the
  // whole second, each gap at least the settle (to the clock readings'
  // single precision).
  start_loop("1");
  std::vector<double> downs;
  for (const auto& call : buttons()) {
    // A click sends its down and up events at the same moment, so counting the downs alone gives
    // one time for each click.
    if (call.flags & (desktop::MOUSEEVENTF_LEFTDOWN | desktop::MOUSEEVENTF_RIGHTDOWN)) {
      downs.push_back(call.time);
    }
  }
  ASSERT_EQ(downs.size(), 5u);
  // Each gap is the recorded pause plus the 0.2 seconds a click settles before its button goes
  // down: 0 + 0.2, 1 + 0.2, 2 + 0.2 and 999 + 0.2.
  const std::vector<double> gaps = {0.2, 1.2, 2.2, 999.2};
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    EXPECT_NEAR(downs[i + 1] - downs[i], gaps[i], 0.01) << i;
  }
}

TEST_F(PointingTest, WhereEscComesOnlyWithTheWholeKeyboardTheRecordingSaysItIsHeld) {
  null_platform::set_stop_key_reach(desktop::StopKeyReach::EverywhereHoldingKeyboard);
  EXPECT_TRUE(press_key(forms::kKeyF9));
  EXPECT_EQ(form.Caption(),
            "Clickloom - recording, 0 clicks - Esc ends (the keyboard is held until the end)");
  EXPECT_TRUE(null_platform::press_stop_key());
  expect_not_recording();
}

TEST_F(PointingTest, APauseAcrossMidnightIsTheTimeBetweenThePresses) {
  // The presses fall at 86399 and 86402.6 seconds. Subtracting bare times of day would give 2.6 -
  // 86399, a negative gap; the true one is 3.6, recorded as 003.
  null_platform::set_clock(86400 - 1);
  press_key(forms::kKeyF9);
  press_after(0, Button::Left, 600, 10);
  press_after(3.6, Button::Left, 600, 10);  // 2.6 s after midnight
  EXPECT_EQ(form.actions().codes(),
            (Entries{"10-0600-0010-000", "00-0600-0010-003", "10-0600-0010-000"}));
}

TEST_F(PointingTest, PressesOnTheProgramsWindowsAndBeyondTheBoxesAreLeftOut) {
  press_key(forms::kKeyF9);
  // This press is dropped without being counted in the caption. Points meant to be recorded must
  // therefore lie outside the main window, which covers (300,200).
  press_after(0, Button::Left, 300, 200);  // on the main window's client area
  form.cmdAbout.Click();
  press_after(5, Button::Left, -1200, 300);  // a monitor left of the boxes' range
  // No pause comes before this entry, though a second has passed since the press before it: a
  // press that was left out does not start a gap.
  press_after(1, Button::Right, 20, 30);
  EXPECT_EQ(form.actions().texts(), Entries{"< Right Click > at (20,30)"});
  EXPECT_EQ(form.Caption(), "Clickloom - recording, 1 click, 1 beyond -999 to 9999 - Esc ends");
}

TEST_F(PointingTest, EscOrF9EndsTheRecordingAndNothingMoreIsAdded) {
  for (const bool by_esc : {true, false}) {
    SCOPED_TRACE(by_esc ? "Esc" : "F9");
    form.cmdClearList.Click();
    press_key(forms::kKeyF9);
    press_after(0, Button::Left, 1, 2);
    if (by_esc) {
      EXPECT_TRUE(null_platform::press_stop_key());
    } else {
      press_key(forms::kKeyF9);
    }
    expect_not_recording();
    // False here means that nobody listens any more, so the press cannot reach the list.
    EXPECT_FALSE(null_platform::press_button(Button::Left, 3, 4));
    EXPECT_EQ(form.actions().codes(), Entries{"10-0001-0002-000"});
  }
}

TEST_F(PointingTest, StartLoopLoadListAndClearListEndTheRecordingFirst) {
  tests::TempFolder folder;
  const std::string file = folder.path() + "/one.cla";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // Load List reads it.
  std::ofstream(file, std::ios::binary)
      << "\"< Left Click > at (5,5)\"\r\n\"-\"\r\n\"10-0005-0005-000\"\r\n";
  // The order matters: Clear List comes last and leaves the list empty for the playback after the
  // loop.
  const std::vector<std::pair<const char*, std::function<void()>>> commands = {
      {"Start Loop", [this] { start_loop("1"); }},
      {"Load List", [&] { load(file); }},
      {"Clear List", [this] { form.cmdClearList.Click(); }},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    press_key(forms::kKeyF9);
    press_after(0, Button::Left, 7, 7);
    command();
    expect_not_recording();
  }
  // While a list plays, its clicks are not the user's: F9 starts nothing.
  add_pause("3");
  // The three-second pause is now the whole list, so the key at 1 second and the check at 2
  // seconds both fall inside the pass. The form still takes F9, but no watch begins.
  null_platform::after(1, [this] { EXPECT_TRUE(press_key(forms::kKeyF9)); });
  null_platform::after(2, [] { EXPECT_FALSE(null_platform::watching_button_presses()); });
  start_loop("1");
  expect_not_recording();
}

TEST_F(PointingTest, EscHeldElsewhereIsTakenOnceFreedAndOnWaylandNothingRecords) {
  null_platform::hold_stop_key_elsewhere(true);
  press_key(forms::kKeyF9);
  EXPECT_EQ(form.Caption(),
            "Clickloom - recording, 0 clicks - F9 ends (Esc is taken by another program)");
  null_platform::hold_stop_key_elsewhere(false);
  // Nothing announces that Esc is free again; the recording has to try for it while time passes,
  // and the caption follows once it has the key.
  null_platform::run_for(1);
  EXPECT_EQ(form.Caption(), "Clickloom - recording, 0 clicks - Esc ends");
  EXPECT_TRUE(null_platform::press_stop_key());
  expect_not_recording();

  null_platform::hide_button_presses(true);
  press_key(forms::kKeyF9);
  expect_not_recording();
  // Exactly one message in the whole test: Esc held by another program is told in the caption
  // alone, while a desktop that hides the presses is told in a message box.
  ASSERT_EQ(null_platform::message_boxes().size(), 1u);
  EXPECT_NE(null_platform::message_boxes()[0].prompt.find("Wayland"), std::string::npos);
}

}  // namespace
