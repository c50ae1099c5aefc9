// What every backend of the forms and desktop layer must do, told through the
// public headers and a driver that acts as a user would.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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
  forms::ListBox list{*this, {"", 2400, 480, 1800, 1200}, [this](int key) { keys.push_back(key); }};
  forms::Label label{frame, {"Caption", 240, 1320, 1455, 255}};
  forms::CommandButton button{*this, {"Press", 2400, 2040, 1200, 375}, [this] { ++clicks; }};
  int clicks = 0;
  int loads = 0;
  std::vector<int> keys;                            // pressed in the list
  std::vector<std::pair<int, bool>> function_keys;  // seen by the form, with Shift or not

 protected:
  void Form_Load() override { ++loads; }
  // Takes F8 alone, so that the others go on to the control.
  bool Form_KeyDown(int key_code, bool shift) override {
    function_keys.emplace_back(key_code, shift);
    return key_code == forms::kKeyF8;
  }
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

TEST_F(ContractTest, ListBoxWalkHandsOverEntriesInOrderUpToTheLimit) {
  for (const char* item : {"b", "", "\xC3\xA4 c", "d"}) form.list.AddItem(item);
  const auto walk = [&](int limit, std::size_t refused_at) {
    std::vector<std::string> seen;
    form.list.VisitItems(limit, [&](std::string_view item) {
      seen.emplace_back(item);
      return seen.size() != refused_at;
    });
    return seen;
  };
  using Items = std::vector<std::string>;
  EXPECT_EQ(walk(9, 0), (Items{"b", "", "\xC3\xA4 c", "d"}));  // the limit beyond the count
  EXPECT_EQ(walk(2, 0), (Items{"b", ""}));
  EXPECT_EQ(walk(9, 3), (Items{"b", "", "\xC3\xA4 c"}));  // stops where it is refused
  EXPECT_EQ(walk(0, 0), Items{});
  EXPECT_EQ(walk(-1, 0), Items{});
}

TEST_F(ContractTest, ListBoxRemovesAndSelectsEntries) {
  for (const char* item : {"a", "b", "c", "d"}) form.list.AddItem(item);
  EXPECT_EQ(form.list.ListIndex(), -1);
  form.list.SetListIndex(2);
  EXPECT_EQ(form.list.ListIndex(), 2);
  form.list.RemoveItem(2);
  EXPECT_EQ(form.list.ListIndex(), -1);  // the selection goes with its entry
  form.list.RemoveItem(0);
  form.list.RemoveItem(7);  // nothing outside the entries
  form.list.RemoveItem(-1);
  EXPECT_EQ(form.list.ListCount(), 2);
  EXPECT_EQ((std::vector{form.list.List(0), form.list.List(1)}),
            (std::vector<std::string>{"b", "d"}));
  for (int outside : {2, -1, 5}) {
    form.list.SetListIndex(0);
    form.list.SetListIndex(outside);
    EXPECT_EQ(form.list.ListIndex(), -1) << outside;
  }
  form.list.SetListIndex(1);
  form.list.Clear();
  EXPECT_EQ(form.list.ListIndex(), -1);
}

TEST_F(ContractTest, DeleteInAListReachesItsKeyDownHandler) {
  form.Show();
  form.list.AddItem("a");
  form.list.SetListIndex(0);
  contract::press_delete_in(form.list);
  EXPECT_EQ(form.keys, std::vector<int>{forms::kKeyDelete});
  EXPECT_EQ(form.list.ListCount(), 1);  // the handler decides what Delete does
}

TEST_F(ContractTest, AFunctionKeyReachesTheFormWhicheverControlHasTheFocus) {
  form.Show();
  contract::focus(form.box);
  contract::press_function_key(form, 8, /*shift=*/false);
  contract::focus(form.button);
  contract::press_function_key(form, 8, /*shift=*/true);
  contract::press_function_key(form, 9, /*shift=*/false);
  using Key = std::pair<int, bool>;
  EXPECT_EQ(
      form.function_keys,
      (std::vector<Key>{{forms::kKeyF8, false}, {forms::kKeyF8, true}, {forms::kKeyF9, false}}));
  EXPECT_EQ(form.box.Text(), "0");
  EXPECT_EQ(form.clicks, 0);
}

TEST_F(ContractTest, ACaptionReachesTheWindowTitle) {
  form.Show();
  EXPECT_EQ(form.Caption(), "Contract");
  form.SetCaption("Contract - pass 1 of 1,000");
  EXPECT_EQ(form.Caption(), "Contract - pass 1 of 1,000");
  EXPECT_EQ(contract::window_title(form), "Contract - pass 1 of 1,000");
  form.SetCaption("Contract");
  EXPECT_EQ(contract::window_title(form), "Contract");
}

TEST_F(ContractTest, CancelDialogsEndsTheOpenDialogsAsTheirEscWould) {
  form.Show();
  contract::leave_next_dialog_open();
  contract::post_event_after(0.2, [] { forms::CancelDialogs(); });
  EXPECT_EQ(forms::InputBox("How many? ", "Count"), "");
  contract::leave_next_dialog_open();
  contract::post_event_after(0.2, [] { forms::CancelDialogs(); });
  forms::MsgBox("Stopped?", 48, "Message");  // returns: the test goes on
  forms::CancelDialogs();                    // nothing open: nothing happens
}

// Thousands of changes in one handler, as Load List makes them: every entry
// is there at once, and again after the pump has run, with small changes
// after the burst still in place.
TEST_F(ContractTest, ListBoxTakesALongBurstWhole) {
  form.Show();
  for (int i = 0; i < 3000; ++i) form.list.AddItem(std::to_string(i));
  EXPECT_EQ(form.list.ListCount(), 3000);
  EXPECT_EQ(form.list.List(2999), "2999");
  forms::DoEvents();
  form.list.Clear();
  for (int i = 0; i < 3000; ++i) form.list.AddItem("again " + std::to_string(i));
  forms::DoEvents();
  form.list.AddItem("last");
  forms::DoEvents();
  EXPECT_EQ(form.list.ListCount(), 3001);
  EXPECT_EQ(form.list.List(0), "again 0");
  EXPECT_EQ(form.list.List(3000), "last");
  EXPECT_EQ(form.list.List(3001), "");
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
  // Beyond the Basic Multilingual Plane: one character each, though UTF-16
  // takes two units for it.
  const std::string grin = "\xF0\x9F\x98\x80", clef = "\xF0\x9D\x84\x9E";
  form.box.SetText("0");
  contract::type_into(form.box, grin + clef + grin + clef);
  EXPECT_EQ(form.box.Text(), "0" + grin + clef + grin);
  form.box.SetText(grin + "x");
  contract::paste_into(form.box, "12" + clef);
  EXPECT_EQ(form.box.Text(), grin + "x12");
  form.box.SetText("");
  contract::paste_into(form.box, clef + clef + "34567");
  EXPECT_EQ(form.box.Text(), clef + clef + "34");
}

TEST_F(ContractTest, LabelCaptionIsReplacedAtOnce) {
  EXPECT_EQ(form.label.Caption(), "Caption");
  form.label.SetCaption("-12");
  EXPECT_EQ(form.label.Caption(), "-12");
}

TEST_F(ContractTest, AnUnchangedCaptionIsNotWrittenAgain) {
  form.Show();
  EXPECT_EQ(contract::caption_writes(form.label), 0);
  form.label.SetCaption("Caption");  // as it stands
  EXPECT_EQ(contract::caption_writes(form.label), 0);
  form.label.SetCaption("-12");
  form.label.SetCaption("-12");
  forms::DoEvents();
  EXPECT_EQ(contract::caption_writes(form.label), 1);
  EXPECT_EQ(form.label.Caption(), "-12");
}

TEST_F(ContractTest, InputBoxGivesTheTypedTextOrEmptyOnCancel) {
  form.Show();
  contract::answer_next_input_box("42 times");
  EXPECT_EQ(forms::InputBox("How many? ", "Count"), "42 times");
  contract::answer_next_input_box(std::nullopt);
  EXPECT_EQ(forms::InputBox("How many? ", "Count"), "");
}

// As in every Windows form: the control that had the focus has it again
// when the user comes back from another window, and after each dialog.
TEST_F(ContractTest, FocusComesBackAfterAnotherWindowAndAfterEveryDialog) {
  form.Show();
  contract::focus(form.button);
  contract::leave_and_come_back(form);
  EXPECT_TRUE(contract::has_focus(form.button));

  contract::focus(form.box);
  contract::leave_and_come_back(form);
  EXPECT_TRUE(contract::has_focus(form.box));

  // The focus moves before each dialog, as a click on the button that opens it moves it.
  contract::focus(form.button);
  contract::answer_next_input_box("1");
  forms::InputBox("How many? ", "Count");
  EXPECT_TRUE(contract::has_focus(form.button));
  contract::focus(form.box);
  contract::dismiss_next_message_box();
  forms::MsgBox("Done.", 48, "Contract");
  EXPECT_TRUE(contract::has_focus(form.box));
  contract::focus(form.button);
  contract::cancel_next_file_dialog();
  forms::CommonDialog dialog{form};
  EXPECT_FALSE(dialog.ShowOpen());
  EXPECT_TRUE(contract::has_focus(form.button));
}

TEST_F(ContractTest, EnterPressesTheFocusedButton) {
  form.Show();
  contract::focus(form.button);
  contract::press_enter(form);
  EXPECT_EQ(form.clicks, 1);
  contract::focus(form.box);
  contract::press_enter(form);  // a text box has no button to press
  EXPECT_EQ(form.clicks, 1);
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

TEST(DesktopContract, TheStopKeyReachesTheProgramOnlyWhileTaken) {
  int presses = 0;
  ASSERT_TRUE(desktop::TakeStopKey([&] { ++presses; }));
  EXPECT_FALSE(contract::press_escape_in_other_program());
  EXPECT_EQ(presses, 1);
  desktop::GiveBackStopKey();
  EXPECT_TRUE(contract::press_escape_in_other_program());
  EXPECT_EQ(presses, 1);
  // Taken again after it was given back.
  ASSERT_TRUE(desktop::TakeStopKey([&] { ++presses; }));
  EXPECT_FALSE(contract::press_escape_in_other_program());
  EXPECT_EQ(presses, 2);
  desktop::GiveBackStopKey();
}

// X11 leaves a grab to the client that holds it, and the caption says so;
// Windows sees the key before the other program's hot key does.
TEST(DesktopContract, AStopKeyThatAnotherProgramHoldsIsTakenAnywayOrNotAtAll) {
  contract::hold_escape_in_other_program(true);
  int presses = 0;
  const bool taken = desktop::TakeStopKey([&] { ++presses; });
  contract::press_escape_in_other_program();
  EXPECT_EQ(presses, taken ? 1 : 0);
  desktop::GiveBackStopKey();
  contract::hold_escape_in_other_program(false);
  ASSERT_TRUE(desktop::TakeStopKey([&] { ++presses; }));  // free again
  desktop::GiveBackStopKey();
}

TEST(DesktopContract, CursorGoesWhereItIsPut) {
  ASSERT_NE(desktop::SetCursorPos(37, 21), 0);
  desktop::POINT point;
  ASSERT_NE(desktop::GetCursorPos(&point), 0);
  EXPECT_EQ(point.x, 37);
  EXPECT_EQ(point.y, 21);
}

}  // namespace
