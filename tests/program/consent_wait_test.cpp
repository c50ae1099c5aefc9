// A desktop that asks the user before any program may click (the
// remote-desktop portal's consent dialog): Start Loop waits for the answer
// in the event pump, so the window keeps working, a second Start Loop waits
// beside the first, and a stop ends the wait.
#include "tests/program/program_fixture.hpp"

namespace {

using Kind = null_platform::MouseCall::Kind;

class ConsentWaitTest : public tests::MainWindowTest {
 protected:
  void SetUp() override {
    add_action("< Left Click >", "120", "45");
    null_platform::consent_after(3);
  }

  double first_move_time() const {
    for (const null_platform::MouseCall& call : null_platform::mouse_log())
      if (call.kind == Kind::Move) return call.time;
    return -1;
  }
};

TEST_F(ConsentWaitTest, ASecondStartLoopDuringTheWaitPlaysOnceConsentIsThere) {
  std::string waiting_caption;
  null_platform::after(0.5, [&] { waiting_caption = form.Caption(); });
  null_platform::after(1, [this] { start_loop("2"); });
  start_loop("1");
  EXPECT_EQ(waiting_caption, "Clickloom - waiting for the desktop to allow clicks - Esc stops");
  EXPECT_EQ(buttons().size(), 6u);  // the nested two passes, then the outer one
  EXPECT_GE(first_move_time() - start, 3);
  EXPECT_EQ(form.Caption(), "Clickloom");
  EXPECT_FALSE(null_platform::stop_key_taken());
}

TEST_F(ConsentWaitTest, EscOrAStopFromAnotherProgramEndsTheWaitAndClicksNothing) {
  const std::pair<const char*, std::function<void()>> stops[] = {
      {"Esc", [] { EXPECT_TRUE(null_platform::press_stop_key()); }},
      {"clickloom --stop", [] { EXPECT_TRUE(null_platform::stop_from_another_program()); }},
  };
  for (const auto& [name, stop] : stops) {
    SCOPED_TRACE(name);
    const double begun = null_platform::now();
    null_platform::consent_after(3);
    null_platform::after(1, stop);
    start_loop("5");
    EXPECT_NEAR(null_platform::now() - begun, 1, 1e-9);
    EXPECT_TRUE(null_platform::mouse_log().empty());
    EXPECT_EQ(form.Caption(), "Clickloom");
  }
}

TEST_F(ConsentWaitTest, ARefusalDuringTheWaitSaysWhyAndClicksNothing) {
  constexpr const char* kWhy = "The desktop \"GNOME\" lets no program click: it was refused.";
  null_platform::after(2, [] { null_platform::set_no_click_path(kWhy); });
  start_loop("1");
  const auto boxes = null_platform::message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, kWhy);
  EXPECT_TRUE(null_platform::mouse_log().empty());
}

}  // namespace
