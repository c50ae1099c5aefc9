/*
 * Clicks the main window's command buttons on the headless desktop and checks the windows, started
 * programs, message boxes and mouse events that follow. The fixture resets the desktop and shows
 * the form before each test. The end of the program arrives as a ProgramEnded exception, so a test
 * can catch it and still inspect the form. What must happen during a playback is scheduled with
 * null_platform::after before start_loop, because the playback runs inside that call.
 */
#include "tests/program/program_fixture.hpp"

namespace {

using WindowCommandsTest = tests::MainWindowTest;

TEST_F(WindowCommandsTest, AboutShowsOneBoxThatOkClosesAndTheNextAboutBuildsAgain) {
  form.cmdAbout.Click();
  frmAbout* box = form.about.get();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(null_platform::is_shown(*box));
  // The main window and the About box.
  EXPECT_EQ(forms::Form::LoadedCount(), 2);

  form.cmdAbout.Click();  // while it is open: the same box
  EXPECT_EQ(form.about.get(), box);
  EXPECT_EQ(forms::Form::LoadedCount(), 2);

  // From here `box` must not be used: closing empties form.about, so the next box is fetched from
  // there again.
  box->Command1.Click();
  EXPECT_EQ(form.about.get(), nullptr);
  EXPECT_EQ(forms::Form::LoadedCount(), 1);
  EXPECT_TRUE(form.Loaded());  // closing the About box does not end the program

  form.cmdAbout.Click();
  ASSERT_NE(form.about.get(), nullptr);
  EXPECT_EQ(form.about.get()->Label2.Caption(), "Version 1.0");
  EXPECT_FALSE(form.about.get()->form_design().title_bar_buttons);
  // No close box, but the desktop's close (Alt+F4) closes it as OK does.
  null_platform::request_close(*form.about.get());
  EXPECT_EQ(form.about.get(), nullptr);
}

TEST_F(WindowCommandsTest, ExitClosesEveryWindowAndEndsTheProgram) {
  form.cmdAbout.Click();
  const frmAbout* box = form.about.get();
  EXPECT_THROW(form.cmdExit.Click(), null_platform::ProgramEnded);
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(null_platform::is_shown(*box));
}

TEST_F(WindowCommandsTest, ClosingTheMainWindowDuringAPlaybackEndsTheProgram) {
  form.cmdAbout.Click();  // another window still open does not keep it alive
  add_action("< Left Click >", "5", "5");
  null_platform::after(0.3, [this] { null_platform::request_close(form); });
  EXPECT_THROW(start_loop("3"), null_platform::ProgramEnded);
  // A click logs a press and a release, so three full passes would have given 6 events.
  EXPECT_EQ(buttons().size(), 2u);  // the first click only
}

TEST_F(WindowCommandsTest, RunPosiscopeStartsOneViewerBesideTheProgramEachTime) {
  form.cmdRunC.Click();
  form.cmdRunC.Click();
  const auto& started = null_platform::started_programs();
  // Unlike About, a second click does not reuse what the first one started.
  ASSERT_EQ(started.size(), 2u);
  for (const auto& call : started) {
    EXPECT_EQ(call.path, "C:\\Program Files\\Clickloom\\posiscope.exe");
    EXPECT_EQ(call.show_command, 1);
  }
  EXPECT_TRUE(null_platform::message_boxes().empty());
}

TEST_F(WindowCommandsTest, AViewerThatCannotStartIsReported) {
  null_platform::set_start_fails(true);
  form.cmdRunC.Click();
  const auto shown = null_platform::message_boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].prompt, "Could not start C:\\Program Files\\Clickloom\\posiscope.exe.");
  EXPECT_EQ(shown[0].style, 48);
  EXPECT_EQ(shown[0].title, "Run Posiscope");
  EXPECT_TRUE(form.Loaded());
}

TEST_F(WindowCommandsTest, CommandsDuringAPlaybackLetItGoOnOrEndIt) {
  add_action("< Left Click >", "5", "5");
  null_platform::after(0.1, [this] {
    form.cmdAbout.Click();
    form.cmdRunC.Click();
  });
  start_loop("2");
  // 2 passes of one click, 2 events each.
  EXPECT_EQ(buttons().size(), 4u);  // both passes played
  EXPECT_NE(form.about.get(), nullptr);

  null_platform::after(0.1, [this] { form.cmdExit.Click(); });
  EXPECT_THROW(start_loop("2"), null_platform::ProgramEnded);
  // The log still holds the first playback's 4 events, so an unchanged count means this one added
  // none.
  EXPECT_EQ(buttons().size(), 4u);  // Exit during the settle: nothing more played
}

}  // namespace
