// What every backend of the forms and desktop layer must do, told through the
// public headers and a driver that acts as a user would.
#include <gtest/gtest.h>

#include "platform/desktop.hpp"
#include "platform/forms.hpp"
#include "tests/contract/contract_driver.hpp"

namespace {

class TestForm : public forms::Form {
 public:
  TestForm()
      : forms::Form(
            {.caption = "Contract", .left = 1500, .top = 1500, .width = 4500, .height = 3000}) {}
  forms::Frame frame{*this, {"Frame:", 120, 120, 4200, 2700}};
  forms::TextBox box{frame, {"0", 240, 360, 1095, 285}, /*max_length=*/4};
  forms::DropDownList drop{frame, {"", 240, 840, 1935, 315}};
  forms::ListBox list{*this, {"", 2400, 480, 1800, 1200}};
  forms::Label label{frame, {"Caption", 240, 1320, 1455, 255}};
  int loads = 0;

 protected:
  void Form_Load() override { ++loads; }
};

// Keeps one form loaded all along, so that unloading a test's form never
// ends the test program.
class ContractTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { keeper = new TestForm; }
  static inline TestForm* keeper = nullptr;
  TestForm form;
};

double seconds_between(double start, double end) {
  const double elapsed = end - start;
  return elapsed < 0 ? elapsed + 86400 : elapsed;
}

TEST_F(ContractTest, ListBoxAppendsCountsAndClears) {
  EXPECT_EQ(form.list.ListCount(), 0);
  for (const char* item : {"b", "a", "\xC3\xA4 c"}) form.list.AddItem(item);
  EXPECT_EQ(form.list.ListCount(), 3);
  EXPECT_EQ(form.list.List(0), "b");  // no sorting
  EXPECT_EQ(form.list.List(2), "\xC3\xA4 c");
  EXPECT_EQ(form.list.List(3), "");  // past the end
  EXPECT_EQ(form.list.List(-1), "");
  form.list.Clear();
  EXPECT_EQ(form.list.ListCount(), 0);
  EXPECT_EQ(form.list.List(0), "");
}

TEST_F(ContractTest, DropDownTextIsThePickedEntry) {
  form.Show();
  for (const char* item : {"< Left Click >", "-----", "[ End Actions  ]"}) form.drop.AddItem(item);
  EXPECT_EQ(form.drop.Text(), "");
  EXPECT_EQ(form.drop.ListIndex(), -1);
  contract::pick(form.drop, 2);
  EXPECT_EQ(form.drop.Text(), "[ End Actions  ]");
  EXPECT_EQ(form.drop.ListCount(), 3);
  EXPECT_EQ(form.drop.List(3), "");
}

TEST_F(ContractTest, TextBoxTakesAtMostItsMaximumLength) {
  form.Show();
  EXPECT_EQ(form.box.Text(), "0");
  contract::type_into(form.box, "12345");
  EXPECT_EQ(form.box.Text(), "0123");
  form.box.SetText("");
  contract::type_into(form.box, "-\xC3\xA4 .x");
  EXPECT_EQ(form.box.Text(), "-\xC3\xA4 .");  // characters, not bytes
}

TEST_F(ContractTest, LabelCaptionIsReplacedAtOnce) {
  EXPECT_EQ(form.label.Caption(), "Caption");
  form.label.SetCaption("-12");
  EXPECT_EQ(form.label.Caption(), "-12");
}

TEST_F(ContractTest, InputBoxGivesTheTypedTextOrEmptyOnCancel) {
  form.Show();
  contract::answer_next_input_box("42 times");
  EXPECT_EQ(forms::InputBox("How many? ", "Count"), "42 times");
  contract::answer_next_input_box(std::nullopt);
  EXPECT_EQ(forms::InputBox("How many? ", "Count"), "");
}

TEST_F(ContractTest, ShowRunsTheLoadHandlerOnceAndUnloadEndsTheForm) {
  form.Show();
  form.Show();
  EXPECT_EQ(form.loads, 1);
  EXPECT_TRUE(form.Loaded());
  EXPECT_NE(form.hWnd(), nullptr);
  form.Unload();
  EXPECT_FALSE(form.Loaded());
  form.Show();  // an unloaded form stays unloaded until it is built afresh
  EXPECT_EQ(form.loads, 1);

  forms::FormSlot<TestForm> slot;
  TestForm& first = slot.Show();
  EXPECT_EQ(&slot.Show(), &first);  // one instance while it is loaded
  first.list.AddItem("x");
  first.Unload();
  EXPECT_EQ(slot.get(), nullptr);
  EXPECT_EQ(slot.Show().list.ListCount(), 0);  // rebuilt from its design
}

TEST_F(ContractTest, DoEventsRunsPendingHandlersAndReturns) {
  form.Show();
  bool ran = false;
  contract::post_event_after(0, [&] { ran = true; });
  for (int i = 0; i < 50 && !ran; ++i) forms::WaitEvents(0.01);
  EXPECT_TRUE(ran);
  const std::uint64_t runs = forms::PumpRuns();
  forms::DoEvents();
  EXPECT_EQ(forms::PumpRuns(), runs + 1);
}

TEST_F(ContractTest, WaitEventsReturnsWhenAnEventArrivesAndNeverEarly) {
  form.Show();
  bool ran = false;
  contract::post_event_after(0.05, [&] { ran = true; });
  const double start = desktop::SecondsSinceMidnight();
  while (!ran && seconds_between(start, desktop::SecondsSinceMidnight()) < 5) forms::WaitEvents(5);
  EXPECT_TRUE(ran);
  EXPECT_LT(seconds_between(start, desktop::SecondsSinceMidnight()), 4.0);

  const double quiet_start = desktop::SecondsSinceMidnight();
  forms::WaitEvents(0.1);
  forms::WaitEvents(0);
  EXPECT_GE(seconds_between(quiet_start, desktop::SecondsSinceMidnight()), 0.099);
}

TEST_F(ContractTest, TimerTicksWhileItsFormIsLoaded) {
  int ticks = 0;
  forms::Timer timer{form, 10, [&] { ++ticks; }};
  form.Show();
  const double start = desktop::SecondsSinceMidnight();
  while (seconds_between(start, desktop::SecondsSinceMidnight()) < 0.3) forms::WaitEvents(0.3);
  EXPECT_GE(ticks, 5);
  form.Unload();
  const int ticks_at_unload = ticks;
  const double after = desktop::SecondsSinceMidnight();
  while (seconds_between(after, desktop::SecondsSinceMidnight()) < 0.1) forms::WaitEvents(0.1);
  EXPECT_EQ(ticks, ticks_at_unload);
}

TEST(DesktopContract, ClockAndProgramPlace) {
  const double now = desktop::SecondsSinceMidnight();
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 86400);
  const std::string directory = desktop::ProgramDirectory();
  ASSERT_FALSE(directory.empty());
  EXPECT_NE(directory.back(), '/');
  EXPECT_NE(directory.back(), '\\');
  const std::string viewer = desktop::ProgramPath(directory, "posiscope");
  EXPECT_EQ(viewer.rfind(directory, 0), 0u);
  EXPECT_NE(viewer.find("posiscope"), std::string::npos);
}

TEST(DesktopContract, CursorGoesWhereItIsPut) {
  ASSERT_NE(desktop::SetCursorPos(37, 21), 0);
  desktop::POINT point;
  ASSERT_NE(desktop::GetCursorPos(&point), 0);
  EXPECT_EQ(point.x, 37);
  EXPECT_EQ(point.y, 21);
}

}  // namespace
