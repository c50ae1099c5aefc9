// Staying in control of a running playback: Esc from anywhere, and the pass
// in the window's caption.
#include <filesystem>

#include "tests/program/program_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using Kind = null_platform::MouseCall::Kind;
using tests::MainWindowTest;

class PlaybackControlTest : public MainWindowTest {
 protected:
  void press_stop_key_after(double seconds) {
    null_platform::after(seconds, [] { EXPECT_TRUE(null_platform::press_stop_key()); });
  }

  // The program is idle again as before the playback: a pause added now is
  // kept (no stop of the ended playback cancels its prompt), and a new Start
  // Loop plays.
  void expect_idle_and_playable() {
    EXPECT_FALSE(null_platform::stop_key_taken());
    EXPECT_EQ(form.Caption(), "Clickloom");
    EXPECT_TRUE(form.Loaded());
    const std::size_t codes_before = form.actions().codes().size();
    add_pause("1");
    ASSERT_EQ(form.actions().codes().size(), codes_before + 1);
    EXPECT_EQ(form.actions().codes().back(), "00-0000-0000-001");
    const std::size_t before = buttons().size();
    start_loop("1");
    EXPECT_GT(buttons().size(), before);
  }
};

TEST_F(PlaybackControlTest, EscInASettleSendsNoButtonEventAndEndsThePlayback) {
  add_action("< Left Click >", "1", "1");
  press_stop_key_after(0.1);
  start_loop("1,000");
  EXPECT_NEAR(null_platform::now() - start, 0.1, 1e-9);  // the wait ended at once
  ASSERT_EQ(null_platform::mouse_log().size(), 1u);
  EXPECT_EQ(null_platform::mouse_log()[0].kind, Kind::Move);
  EXPECT_EQ(form.actions().codes(), std::vector<std::string>{"10-0001-0001-000"});
  expect_idle_and_playable();
}

TEST_F(PlaybackControlTest, EscInAPausePlaysNothingMoreOfAnyPass) {
  add_action("< Left Click >", "1", "1");
  add_pause("5");
  add_action("< Right Click >", "2", "2");
  press_stop_key_after(2);
  start_loop("3");
  EXPECT_NEAR(null_platform::now() - start, 2, 1e-9);
  EXPECT_EQ(buttons().size(), 2u);  // the first click alone
  EXPECT_EQ(form.actions().texts().size(), 3u);
  expect_idle_and_playable();
}

TEST_F(PlaybackControlTest, EscEndsEveryNestedStartLoop) {
  add_action("< Left Click >", "1", "1");
  null_platform::after(0.05, [this] { start_loop("3"); });
  null_platform::after(0.1, [this] { start_loop("4"); });
  press_stop_key_after(0.15);
  start_loop("2");
  EXPECT_NEAR(null_platform::now() - start, 0.15, 1e-9);
  EXPECT_TRUE(buttons().empty());
  expect_idle_and_playable();
}

TEST_F(PlaybackControlTest, EscCancelsTheProgramsOwnDialogsOpenInsideThePlayback) {
  tests::TempFolder folder;
  const std::string path = folder.path() + "/never.cla";
  add_action("< Left Click >", "1", "1");
  // A nested Start Loop's prompt, answered only after the stop...
  null_platform::after(0.1, [this] {
    null_platform::hold_next_dialog(5);
    start_loop("3");
  });
  // ...and Save As inside the playback that Start Loop would have begun.
  null_platform::after(0.12, [this, path] {
    null_platform::hold_next_dialog(5);
    save_as(path);
  });
  press_stop_key_after(0.15);
  start_loop("2");
  EXPECT_NEAR(null_platform::now() - start, 0.15, 1e-9);
  EXPECT_TRUE(buttons().empty());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(null_platform::message_boxes().empty());
  expect_idle_and_playable();
}

TEST_F(PlaybackControlTest, TheKeyIsTakenOnlyWhileAPlaybackRuns) {
  add_action("< Left Click >", "1", "1");
  EXPECT_FALSE(null_platform::stop_key_taken());
  std::vector<bool> taken;
  null_platform::after(0.1, [&] { taken.push_back(null_platform::stop_key_taken()); });
  start_loop("2");
  EXPECT_EQ(taken, std::vector<bool>{true});
  EXPECT_FALSE(null_platform::stop_key_taken());
  EXPECT_FALSE(null_platform::press_stop_key());  // Esc belongs to the focus again
  start_loop("1");
  EXPECT_EQ(buttons().size(), 6u);

  // No pass, no key; and a playback that Exit ends gives it back too.
  const std::size_t captions = null_platform::captions_written(form).size();
  start_loop("0");
  EXPECT_EQ(null_platform::captions_written(form).size(), captions);
  null_platform::after(0.1, [&] {
    taken.push_back(null_platform::stop_key_taken());
    form.cmdExit.Click();
  });
  EXPECT_THROW(start_loop("2"), null_platform::ProgramEnded);
  EXPECT_EQ(taken, (std::vector<bool>{true, true}));
  EXPECT_FALSE(null_platform::stop_key_taken());
}

TEST_F(PlaybackControlTest, TheCaptionShowsTheInnermostPassUntilThePlaybackEnds) {
  add_action("< Left Click >", "1", "1");
  null_platform::after(0.1, [this] { start_loop("1,000"); });
  press_stop_key_after(0.6);  // in the nested playback's third pass
  start_loop("2");
  EXPECT_EQ(
      null_platform::captions_written(form),
      (std::vector<std::string>{
          "Clickloom - pass 1 of 2 - Esc stops", "Clickloom - pass 1 of 1,000 - Esc stops",
          "Clickloom - pass 2 of 1,000 - Esc stops", "Clickloom - pass 3 of 1,000 - Esc stops",
          "Clickloom - pass 1 of 2 - Esc stops", "Clickloom"}));

  // Played to its end, and with the key held by another program.
  null_platform::hold_stop_key_elsewhere(true);
  start_loop("2");
  const auto captions = null_platform::captions_written(form);
  EXPECT_EQ(std::vector(captions.end() - 3, captions.end()),
            (std::vector<std::string>{"Clickloom - pass 1 of 2 - Esc is taken by another program",
                                      "Clickloom - pass 2 of 2 - Esc is taken by another program",
                                      "Clickloom"}));
  EXPECT_EQ(buttons().size(), 8u);  // two clicks of the nested playback, then these two
}

// Another program held Esc as the playback began and lets it go: the key is
// retaken within a fifth of a second, in a long pause too, and the caption
// follows.
TEST_F(PlaybackControlTest, AKeyHeldElsewhereIsRetakenOnceFreeAndThenStops) {
  add_action("< Left Click >", "1", "1");
  add_pause("5");
  null_platform::hold_stop_key_elsewhere(true);
  null_platform::after(1.0, [] { null_platform::hold_stop_key_elsewhere(false); });
  std::vector<bool> taken;
  null_platform::after(0.9, [&] { taken.push_back(null_platform::stop_key_taken()); });
  null_platform::after(1.2, [&] { taken.push_back(null_platform::stop_key_taken()); });
  press_stop_key_after(1.25);
  start_loop("3");
  EXPECT_EQ(taken, (std::vector<bool>{false, true}));
  EXPECT_NEAR(null_platform::now() - start, 1.25, 1e-9);
  EXPECT_EQ(null_platform::captions_written(form),
            (std::vector<std::string>{"Clickloom - pass 1 of 3 - Esc is taken by another program",
                                      "Clickloom - pass 1 of 3 - Esc stops", "Clickloom"}));
  expect_idle_and_playable();
}

// Esc with some modifiers held by other programs (a window manager's
// Alt+Esc): the caption names them, and once they are free it says that Esc
// stops. Esc held by another playing program of the session, whose Esc
// stops this playback too: the caption says that Esc stops.
TEST_F(PlaybackControlTest, TheCaptionNamesTheKeysThatOtherProgramsHold) {
  const struct {
    std::vector<std::string> held;
    bool held_for_session;
    const char* caption;
  } cases[] = {
      {{"Alt+Esc"},
       false,
       "Clickloom - pass 1 of 1 - Esc stops, Alt+Esc is taken by another program"},
      {{"Alt+Esc", "Super+Esc"},
       false,
       "Clickloom - pass 1 of 1 - Esc stops, Alt+Esc and Super+Esc are taken by other programs"},
      {{"Alt+Esc", "Super+Esc", "Ctrl+Alt+Esc", "Alt+Super+Esc"},
       false,
       "Clickloom - pass 1 of 1 - Esc stops, Alt+Esc, Super+Esc and 2 more are taken by other "
       "programs"},
      {{}, true, "Clickloom - pass 1 of 1 - Esc stops"},
  };
  add_action("< Left Click >", "1", "1");
  std::vector<std::string> expected;
  for (const auto& each : cases) {
    null_platform::hold_stop_key_sets_elsewhere(each.held);
    null_platform::hold_stop_key_elsewhere(each.held_for_session, each.held_for_session);
    start_loop("1");
    expected.insert(expected.end(), {each.caption, "Clickloom"});
  }
  EXPECT_EQ(null_platform::captions_written(form), expected);

  // Alt+Esc let go during a long pause.
  null_platform::hold_stop_key_elsewhere(false);
  null_platform::hold_stop_key_sets_elsewhere({"Alt+Esc"});
  add_pause("5");
  null_platform::after(1.0, [] { null_platform::hold_stop_key_sets_elsewhere({}); });
  std::vector<std::string> captions_at;
  null_platform::after(1.2, [&] { captions_at.push_back(form.Caption()); });
  press_stop_key_after(1.25);
  start_loop("3");
  EXPECT_EQ(captions_at, std::vector<std::string>{"Clickloom - pass 1 of 3 - Esc stops"});
  expect_idle_and_playable();
}

// A desktop that binds Esc later (a portal's shortcut): the caption says it
// is asked, the retake finds it bound and the caption follows; a binding
// still asked when the playback ends is given back too.
TEST_F(PlaybackControlTest, AKeyTheDesktopBindsLaterIsTakenOnceBound) {
  add_action("< Left Click >", "1", "1");
  add_pause("5");
  null_platform::bind_stop_key_later(true);
  null_platform::after(1.0, [] { null_platform::bind_stop_key_later(false); });
  null_platform::after(0.9, [] { EXPECT_FALSE(null_platform::press_stop_key()); });
  press_stop_key_after(1.25);
  start_loop("3");
  EXPECT_NEAR(null_platform::now() - start, 1.25, 1e-9);
  EXPECT_EQ(null_platform::captions_written(form),
            (std::vector<std::string>{
                "Clickloom - pass 1 of 3 - clickloom --stop stops until the desktop binds Esc",
                "Clickloom - pass 1 of 3 - Esc stops", "Clickloom"}));
  expect_idle_and_playable();

  null_platform::bind_stop_key_later(true);
  start_loop("1");
  EXPECT_FALSE(null_platform::stop_key_asked());
  null_platform::bind_stop_key_later(false);
}

// One Esc stops every playback of the session: this program's tells the
// others; another's stops this one without telling anyone again.
TEST_F(PlaybackControlTest, OneEscStopsEveryPlaybackOfTheSession) {
  add_action("< Left Click >", "1", "1");
  null_platform::set_other_playbacks(2);
  press_stop_key_after(0.5);
  start_loop("1,000");
  EXPECT_EQ(null_platform::other_playbacks(), 0);
  EXPECT_NEAR(null_platform::now() - start, 0.5, 1e-9);

  null_platform::set_other_playbacks(1);
  null_platform::hold_stop_key_elsewhere(true);  // stopped from elsewhere, key or not
  const double second = null_platform::now();
  null_platform::after(0.5, [] { EXPECT_TRUE(null_platform::stop_from_another_program()); });
  start_loop("1,000");
  EXPECT_NEAR(null_platform::now() - second, 0.5, 1e-9);
  EXPECT_EQ(null_platform::other_playbacks(), 1);
  EXPECT_FALSE(null_platform::stop_from_another_program());  // no playback listens now
  null_platform::hold_stop_key_elsewhere(false);
  expect_idle_and_playable();
}

// Add Action with the pause picked, inside a playback: the stop that cancels
// its prompt adds nothing, while the user's own Cancel adds as it always has.
TEST_F(PlaybackControlTest, APausePromptThatTheStopCancelledAddsNothing) {
  add_action("< Left Click >", "1", "1");
  const auto add_pause_inside = [this](double when, bool held) {
    null_platform::after(when, [this, held] {
      form.txtXpos.SetText("0");
      pick("[ Pause Action ]");
      if (held) {
        null_platform::hold_next_dialog(5);
        null_platform::answer_input_box("3");
      } else {
        null_platform::cancel_input_box();
      }
      form.cmdAction.Click();
    });
  };
  add_pause_inside(0.1, true);
  press_stop_key_after(0.15);
  start_loop("1,000");
  EXPECT_EQ(form.actions().texts().size(), 1u);
  EXPECT_EQ(form.actions().codes(), std::vector<std::string>{"10-0001-0001-000"});

  add_pause_inside(0.1, false);
  press_stop_key_after(0.3);
  start_loop("1,000");
  EXPECT_EQ(form.actions().codes(),
            (std::vector<std::string>{"10-0001-0001-000", "00-0000-0001-"}));
}

// Under Wine Esc reaches the Windows programs alone; on a Wayland desktop
// that lets no program take it, only clickloom --stop stops from anywhere,
// whether or not another program holds Esc; where Esc comes only with the
// whole keyboard, the caption says the keyboard is held.
TEST_F(PlaybackControlTest, WhereEscMissesWindowsTheCaptionSaysWhatStops) {
  using desktop::StopKeyReach;
  const struct {
    StopKeyReach reach;
    bool held_elsewhere;
    const char* caption;
  } cases[] = {
      {StopKeyReach::WindowsProgramsOnly, false,
       "Clickloom - pass 1 of 1 - Esc stops in Windows programs"},
      {StopKeyReach::X11WindowsOnly, false, "Clickloom - pass 1 of 1 - clickloom --stop stops"},
      {StopKeyReach::X11WindowsOnly, true, "Clickloom - pass 1 of 1 - clickloom --stop stops"},
      {StopKeyReach::EverywhereHoldingKeyboard, false,
       "Clickloom - pass 1 of 1 - Esc stops (the keyboard is held until the end)"},
  };
  add_action("< Left Click >", "1", "1");
  std::vector<std::string> expected;
  for (const auto& each : cases) {
    null_platform::set_stop_key_reach(each.reach);
    null_platform::hold_stop_key_elsewhere(each.held_elsewhere);
    start_loop("1");
    expected.insert(expected.end(), {each.caption, "Clickloom"});
  }
  EXPECT_EQ(null_platform::captions_written(form), expected);
}

}  // namespace
