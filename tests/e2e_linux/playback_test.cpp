// Stories of the main window and its playback: real windows, real input,
// clicks seen by a separate X client.
#include "tests/e2e_linux/desktop_test.hpp"

namespace e2e {
namespace {

using namespace frm_main;

class PlaybackTest : public DesktopTest {
 protected:
  void SetUp() override {
    start_recorder();
    start_clickloom();
  }
};

TEST_F(PlaybackTest, TypicalRoadClicksThreeTimesAfterEachSettle) {
  add_action(kLeftClick, "120", "45");
  start_loop("3");
  ASSERT_TRUE(wait_for_clicks(3, 10));
  pause_for(0.5);  // no fourth click comes
  const std::vector<tests::Click> seen = clicks();
  ASSERT_EQ(seen.size(), 3u);
  for (const tests::Click& click : seen) {
    EXPECT_EQ(click.button, 1);
    EXPECT_EQ(click.x, 120);
    EXPECT_EQ(click.y, 45);
    EXPECT_GE(click.released, click.pressed);
    // Server times: an event that waited in a busy server's queue shortens
    // the interval by a few milliseconds.
    EXPECT_GE(click.settle, 0.19);
    EXPECT_LT(click.settle, 1.0);
  }
}

TEST_F(PlaybackTest, KeyboardAloneFollowsTheTabOrderFromTheXBox) {
  // The focus starts in the X box with its text picked, so typing replaces it.
  type_text("12");
  press_keys({"Tab"});
  type_text("34");
  press_keys({"Tab", "Down", "Tab", "space"});  // drop-down: < Left Click >; Add Action
  start_loop("1");
  ASSERT_TRUE(wait_for_clicks(1, 10));
  EXPECT_EQ(clicks().front().x, 12);
  EXPECT_EQ(clicks().front().y, 34);
}

TEST_F(PlaybackTest, RightClickPressesTheRightButton) {
  add_action(kRightClick, "200", "50");
  start_loop("1");
  ASSERT_TRUE(wait_for_clicks(1, 10));
  const tests::Click click = clicks().front();
  EXPECT_EQ(click.button, 3);
  EXPECT_EQ(click.x, 200);
  EXPECT_EQ(click.y, 50);
  EXPECT_GE(click.released, click.pressed);
}

TEST_F(PlaybackTest, PauseAndEndStepWaitBetweenClicks) {
  add_action(kLeftClick, "120", "45");
  add_pause("1");
  pick(kEndActions);
  click_at(at(cmdAction));
  add_action(kLeftClick, "140", "45");
  start_loop("1");
  ASSERT_TRUE(wait_for_clicks(2, 10));
  const std::vector<tests::Click> seen = clicks();
  EXPECT_EQ(seen[0].x, 120);
  EXPECT_EQ(seen[1].x, 140);
  // One second of pause, one of the end step, then the click's settle.
  const double gap = seen[1].pressed - seen[0].released;
  EXPECT_GE(gap, 2.18);
  EXPECT_LT(gap, 3.5);
}

TEST_F(PlaybackTest, AddActionWithoutAPickIsRefused) {
  click_at(at(cmdAction));
  ASSERT_FALSE(wait_for_window("Actions").empty()) << "no refusal";
  press_keys({"Return"});
  ASSERT_TRUE(wait_for_no_window("Actions"));
  add_action(kLeftClick, "300", "30");
  start_loop("1");
  ASSERT_TRUE(wait_for_clicks(1, 10));
  pause_for(0.5);
  ASSERT_EQ(clicks().size(), 1u);  // the refused press added nothing
  EXPECT_EQ(clicks().front().x, 300);
}

TEST_F(PlaybackTest, ClearListLeavesOnlyWhatCameAfter) {
  add_action(kLeftClick, "120", "45");
  add_action(kRightClick, "200", "50");
  click_at(at(cmdClearList));
  add_action(kLeftClick, "300", "30");
  start_loop("1");
  ASSERT_TRUE(wait_for_clicks(1, 10));
  pause_for(0.5);
  const std::vector<tests::Click> seen = clicks();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].x, 300);
  EXPECT_EQ(seen[0].y, 30);
}

TEST_F(PlaybackTest, ExitDuringAPauseStopsAllClicking) {
  add_action(kLeftClick, "120", "45");
  add_pause("3");
  add_action(kLeftClick, "140", "45");
  start_loop("1");
  ASSERT_TRUE(wait_for_clicks(1, 10));
  click_at(at(cmdExit));
  EXPECT_TRUE(clickloom_->wait_for_exit(5)) << "Exit did not end the program";
  pause_for(3.5);  // past the end of the pause and the next settle
  EXPECT_EQ(clicks().size(), 1u);
}

TEST_F(PlaybackTest, DeleteRemovesTheClickedActionFromThePlayback) {
  add_action(kLeftClick, "120", "45");
  add_action(kLeftClick, "140", "45");
  // The first row, a few pixels below the list's top edge.
  click_at({main_origin_.x + to_pixels(lstActions.left) + 40,
            main_origin_.y + to_pixels(lstActions.top) + 6});
  press_keys({"Delete"});
  start_loop("1");
  ASSERT_TRUE(wait_for_clicks(1, 10));
  pause_for(0.6);
  ASSERT_EQ(clicks().size(), 1u);
  EXPECT_EQ(clicks().front().x, 140);
}

// The title while a playback of 1,000 passes runs, at any pass.
constexpr const char* kPlayingTitle = "Clickloom - pass [0-9,]+ of 1,000 - Esc stops";

TEST_F(PlaybackTest, EscInAnotherProgramStopsAPause) {
  add_action(kLeftClick, "120", "45");
  add_pause("3");
  start_loop("1,000");
  ASSERT_TRUE(wait_for_clicks(1, 10));
  focus_window_under_pointer();  // the recorder, where the click landed
  ASSERT_FALSE(wait_for_window(kPlayingTitle, 2).empty()) << "no pass in the title";
  press_keys({"Escape"});
  EXPECT_FALSE(wait_for_window("Clickloom", 2).empty()) << "the title shows no end";
  pause_for(3.5);  // past the end of the pause and the next settle
  EXPECT_EQ(clicks().size(), 1u);
}

TEST_F(PlaybackTest, EscWithTheOpenDialogUpCancelsItAndStops) {
  add_action(kLeftClick, "120", "45");
  add_pause("3");
  start_loop("1,000");
  ASSERT_TRUE(wait_for_clicks(1, 10));
  click_at(at(cmdLoad));
  ASSERT_FALSE(wait_for_window("Open").empty());
  press_keys({"Escape"});
  EXPECT_TRUE(wait_for_no_window("Open", 2)) << "the dialog stayed";
  EXPECT_FALSE(wait_for_window("Clickloom", 2).empty()) << "the title shows no end";
  pause_for(3);  // past the end of the pause and the next settle
  EXPECT_EQ(clicks().size(), 1u);
}

TEST_F(PlaybackTest, EscWithCapsLockOnInASettleSendsNoClickAndStartLoopPlaysAgain) {
  add_action(kLeftClick, "120", "45");
  start_loop("1,000");  // nearly all of a pass is its settle
  ASSERT_TRUE(wait_for_clicks(2, 10));
  focus_window_under_pointer();
  press_keys({"Caps_Lock", "Escape", "Caps_Lock"});  // a lock key on lets no Esc by
  ASSERT_FALSE(wait_for_window("Clickloom", 2).empty()) << "the title shows no end";
  const std::size_t stopped_at = clicks().size();
  pause_for(0.6);
  EXPECT_EQ(clicks().size(), stopped_at);
  start_loop("1");
  EXPECT_TRUE(wait_for_clicks(stopped_at + 1, 10));
}

}  // namespace
}  // namespace e2e
