#include "clickloom/mouse_actions.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/desktop.hpp"
#include "platform/forms.hpp"
#include "platform/null/null_platform.hpp"

namespace {

using Kind = null_platform::MouseCall::Kind;

class MouseActionsTest : public ::testing::Test {
 protected:
  MouseActionsTest() { null_platform::reset(); }
};

// The single-precision clock quantum near the end of the day.
constexpr double kQuantum = 1.0 / 128;

TEST_F(MouseActionsTest, ZeroAndNegativeWaitsReturnWithoutRunningThePump) {
  const std::uint64_t runs = null_platform::pump_runs();
  const double start = null_platform::now();
  MouseActions::Delay(0);
  MouseActions::Delay(-3.5f);
  MouseActions::PauseAction(0);
  EXPECT_EQ(null_platform::pump_runs(), runs);
  EXPECT_EQ(null_platform::now(), start);
}

TEST_F(MouseActionsTest, WaitsTheirLengthAndNoLonger) {
  const struct {
    std::function<void()> wait;
    double seconds;
  } waits[] = {{[] { MouseActions::Delay(0.2f); }, 0.2},
               {[] { MouseActions::PauseAction(7); }, 7},
               {[] { MouseActions::EndActions(); }, 1}};
  for (const auto& wait : waits) {
    const double start = null_platform::now();
    wait.wait();
    // From 65536 to 131072 neighbouring single-precision values lie 1/128 apart, and the last
    // hours of a day, up to 86400 seconds, fall in that range. A wait can miss by that much at
    // either end.
    EXPECT_NEAR(null_platform::now() - start, wait.seconds, kQuantum) << wait.seconds;
    EXPECT_GE(null_platform::now() - start, wait.seconds - kQuantum) << wait.seconds;
  }
  EXPECT_TRUE(null_platform::mouse_log().empty());  // waits send nothing
}

// The clock is read in single precision: late in the day a reading moves in
// steps of 4 or 8 ms, and the wait is over only when a reading has passed.
// Blocking until that reading, not for the bare seconds, a wait with no
// events in it blocks once, and ends as soon as its test passes.
TEST_F(MouseActionsTest, AWaitBlocksOnceUntilTheReadingThatEndsIt) {
  const struct {
    double clock;
    float seconds;
  } waits[] = {{10.0001, 0.2f}, {30000.0013, 0.2f}, {56400.0011, 0.2f},
               {56400.0037, 1}, {80000.0049, 0.2f}, {80000.0001, 5}};
  for (const auto& wait : waits) {
    SCOPED_TRACE(wait.clock);
    null_platform::reset();
    null_platform::set_clock(wait.clock);
    const float start = static_cast<float>(wait.clock);
    const std::uint64_t runs = null_platform::pump_runs();
    MouseActions::Delay(wait.seconds);
    EXPECT_EQ(null_platform::pump_runs() - runs, 1u);
    const double end = null_platform::now();
    EXPECT_GE(static_cast<float>(end) - start, wait.seconds);
    // A moment sooner, the reading had not passed yet.
    EXPECT_LT(static_cast<float>(end - 1e-6) - start, wait.seconds);
  }
}

TEST_F(MouseActionsTest, AWaitAcrossMidnightKeepsCounting) {
  null_platform::set_clock(86399.5);  // 23:59:59.5
  // After midnight the time of day starts again from 0, so the start is moved back a day: 86399.5
  // - 86400 = -0.5. One second has then passed at 0.5, which now() counts as 86400.5.
  MouseActions::Delay(1);
  EXPECT_NEAR(null_platform::now(), 86400.5, kQuantum);
}

TEST_F(MouseActionsTest, AClockSetBackIsTakenForMidnight) {
  // Half a second into the wait the clock reads an hour less than at that moment. With the start
  // moved back 86400 seconds, about 82800 seconds seem to have passed, far more than the 5 asked
  // for.
  null_platform::after(0.5, [] { null_platform::set_clock(null_platform::now() - 3600); });
  const double start = null_platform::now();
  MouseActions::Delay(5);
  // The start reading moved back one day: the wait ends at the next test.
  EXPECT_LT(null_platform::now(), start - 3600 + 1);
}

TEST_F(MouseActionsTest, HandlersRunTheMomentTheyAreDueDuringAWait) {
  const double start = null_platform::now();
  // A value no clock reading gives, so a handler that never ran fails the check below.
  double handled_at = -1;
  null_platform::after(2.25, [&] { handled_at = null_platform::now(); });
  MouseActions::PauseAction(300);
  // An exact match: the pump wakes for the handler at its due time and not at the end of some
  // fixed step.
  EXPECT_DOUBLE_EQ(handled_at, start + 2.25);
  EXPECT_NEAR(null_platform::now(), start + 300, 0.02);
}

TEST_F(MouseActionsTest, ClicksPositionSettleThenSendTheirButtonEvents) {
  using desktop::MOUSEEVENTF_LEFTDOWN, desktop::MOUSEEVENTF_LEFTUP;
  using desktop::MOUSEEVENTF_RIGHTDOWN, desktop::MOUSEEVENTF_RIGHTUP;
  const struct {
    const char* name;
    void (*procedure)(std::int32_t, std::int32_t);
    std::vector<std::uint32_t> flags;
  } procedures[] = {
      {"LeftClick", MouseActions::LeftClick, {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}},
      {"RightClick", MouseActions::RightClick, {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP}},
      {"LeftDown", MouseActions::LeftDown, {MOUSEEVENTF_LEFTDOWN}},
      {"LeftUp", MouseActions::LeftUp, {MOUSEEVENTF_LEFTUP}},
      {"RightDown", MouseActions::RightDown, {MOUSEEVENTF_RIGHTDOWN}},
      {"RightUp", MouseActions::RightUp, {MOUSEEVENTF_RIGHTUP}},
  };
  for (const auto& procedure : procedures) {
    SCOPED_TRACE(procedure.name);
    // Each procedure starts with an empty log, so index 0 is its own move.
    null_platform::reset();
    const double start = null_platform::now();
    procedure.procedure(120, 45);
    const auto& log = null_platform::mouse_log();
    // One entry more than the button events, for the move that comes first.
    ASSERT_EQ(log.size(), procedure.flags.size() + 1);
    EXPECT_EQ(log[0].kind, Kind::Move);
    EXPECT_EQ(log[0].x, 120);
    EXPECT_EQ(log[0].y, 45);
    EXPECT_EQ(log[0].time, start);
    for (std::size_t i = 0; i < procedure.flags.size(); ++i) {
      const auto& button = log[i + 1];
      EXPECT_EQ(button.kind, Kind::Button);
      EXPECT_EQ(button.flags, procedure.flags[i]);  // no movement or absolute bit
      EXPECT_EQ(button.x, 120);
      EXPECT_EQ(button.y, 45);
      EXPECT_EQ(button.data, 0u);
      EXPECT_EQ(button.extra_info, 0u);
      // Both events of a click are due at 0.2 seconds: the wait lies between the move and the
      // press, and there is none between press and release.
      EXPECT_NEAR(button.time - start, 0.2, kQuantum);
    }
  }
}

TEST_F(MouseActionsTest, AClickStillSendsItsButtonsWhenPositioningFails) {
  null_platform::set_cursor_pos_fails(true);
  MouseActions::LeftClick(5, 6);
  // The failed move is still logged, so the press is at index 1 and the release at index 2.
  ASSERT_EQ(null_platform::mouse_log().size(), 3u);
  EXPECT_EQ(null_platform::mouse_log()[2].flags, desktop::MOUSEEVENTF_LEFTUP);
}

}  // namespace
