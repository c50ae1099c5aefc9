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
  std::vector<std::string> entries;  // what the list shows, kept as a program keeps its own
  forms::ListBox list{
      *this, {"", 2400, 480, 1800, 1200}, entries, [this](int key) { keys.push_back(key); }};
  forms::Label label{frame, {"Caption", 240, 1320, 1455, 255}};
  forms::CommandButton button{*this, {"Press", 2400, 2040, 1200, 375}, [this] { ++clicks; }};
  int clicks = 0;
  int loads = 0;
  std::vector<int> keys;                            // pressed in the list
  std::vector<std::pair<int, bool>> function_keys;  // seen by the form, with Shift or not

  // The program's changes to the entries, each told to the list.
  void append(std::string entry) {
    entries.push_back(std::move(entry));
    list.ShowAppended();
  }
  void remove(int index) {
    entries.erase(entries.begin() + index);
    list.ShowRemoved(index);
  }
  void replace(std::vector<std::string> all) {
    entries = std::move(all);
    list.ShowAll();
  }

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

// What the list shows, row by row, one past its end included.
std::vector<std::string> shown_rows(const forms::ListBox& list) {
  std::vector<std::string> rows;
  for (int row = 0; row <= list.ListCount(); ++row) rows.push_back(contract::shown_text(list, row));
  return rows;
}

// After every kind of change, shown at once and again once the pump has run
// (a view that caught up late, or not at all, fails either way).
TEST_F(ContractTest, AListShowsItsEntriesAfterEveryKindOfChange) {
  form.Show();
  using Rows = std::vector<std::string>;
  const auto expect_shown = [&](const Rows& rows, const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(form.list.ListCount(), static_cast<int>(rows.size()) - 1);
    EXPECT_EQ(shown_rows(form.list), rows);
    forms::DoEvents();
    EXPECT_EQ(shown_rows(form.list), rows);
  };
  expect_shown({""}, "nothing yet");
  for (const char* entry : {"b", "a", "\xC3\xA4 c"}) form.append(entry);
  expect_shown({"b", "a", "\xC3\xA4 c", ""}, "appends, never sorted");
  form.remove(1);
  expect_shown({"b", "\xC3\xA4 c", ""}, "a removal");
  form.remove(1);
  form.remove(0);
  expect_shown({""}, "removing the last");

  std::vector<std::string> many;
  for (int i = 0; i < 3000; ++i) many.push_back(std::to_string(i));
  form.replace(many);
  EXPECT_EQ(form.list.ListCount(), 3000);
  EXPECT_EQ(contract::shown_text(form.list, 2999), "2999");
  form.append("last");
  forms::DoEvents();
  EXPECT_EQ(form.list.ListCount(), 3001);
  EXPECT_EQ(contract::shown_text(form.list, 0), "0");
  EXPECT_EQ(contract::shown_text(form.list, 3000), "last");
  form.replace({});
  expect_shown({""}, "a clear");
}

// An entry is shown up to its first kShownCharacters characters, never cut
// inside one; the entry itself stays whole.
TEST_F(ContractTest, AListShowsTheStartOfALongEntry) {
  form.Show();
  std::string umlauts;
  for (int i = 0; i < 1500; ++i) umlauts += "\xC3\xA4";
  form.replace({std::string(1500, 'x'), umlauts, std::string(999, 'y')});
  EXPECT_EQ(contract::shown_text(form.list, 0), std::string(1000, 'x'));
  EXPECT_EQ(contract::shown_text(form.list, 1), umlauts.substr(0, 2000));
  EXPECT_EQ(contract::shown_text(form.list, 2), std::string(999, 'y'));
  EXPECT_EQ(form.entries[0].size(), 1500u);
}

TEST_F(ContractTest, ListBoxRemovesAndSelectsEntries) {
  form.Show();
  for (const char* entry : {"a", "b", "c", "d"}) form.append(entry);
  EXPECT_EQ(form.list.ListIndex(), -1);
  form.list.SetListIndex(2);
  EXPECT_EQ(form.list.ListIndex(), 2);
  form.remove(2);
  EXPECT_EQ(form.list.ListIndex(), -1);  // the selection goes with its entry
  form.list.SetListIndex(2);
  form.remove(0);
  EXPECT_EQ(form.list.ListIndex(), 1);  // and stays with it
  EXPECT_EQ(form.list.ListCount(), 2);
  for (int outside : {2, -1, 5}) {
    form.list.SetListIndex(0);
    form.list.SetListIndex(outside);
    EXPECT_EQ(form.list.ListIndex(), -1) << outside;
  }
  form.list.SetListIndex(1);
  form.append("e");
  EXPECT_EQ(form.list.ListIndex(), 1);  // an append keeps it
  form.replace({"x", "y"});
  EXPECT_EQ(form.list.ListIndex(), -1);
}

// The user scrolled down a long list; the program adds an action: the list
// stays where the user left it. A new list starts at its top.
TEST_F(ContractTest, AnAppendKeepsTheScrolledPlace) {
  form.Show();
  std::vector<std::string> many;
  for (int i = 0; i < 200; ++i) many.push_back("entry " + std::to_string(i));
  form.replace(many);
  contract::scroll_to(form.list, 150);
  const int top = contract::top_row(form.list);
  ASSERT_GT(top, 100);
  form.append("one more");
  forms::DoEvents();
  EXPECT_EQ(contract::top_row(form.list), top);
  form.replace(many);
  forms::DoEvents();
  EXPECT_EQ(contract::top_row(form.list), 0);
}

TEST_F(ContractTest, DeleteInAListReachesItsKeyDownHandler) {
  form.Show();
  form.append("a");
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
  forms::MsgBox("Stopped?", forms::kMsgBoxExclamation, "Message");  // returns: the test goes on
  forms::CancelDialogs();                                           // nothing open: nothing happens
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

// As a Windows single-line edit takes a paste.
TEST_F(ContractTest, APasteKeepsWhatComesBeforeItsFirstLineBreak) {
  form.Show();
  const struct {
    const char* kept;
    const char* pasted;
    const char* text;
  } cases[] = {{"", "1\n2", "1"}, {"", "12\r\n34", "12"}, {"9", "\r\n5", "9"}, {"", "3\r4", "3"}};
  for (const auto& each : cases) {
    form.box.SetText(each.kept);
    contract::paste_into(form.box, each.pasted);
    EXPECT_EQ(form.box.Text(), each.text) << ::testing::PrintToString(std::string(each.pasted));
  }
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

TEST_F(ContractTest, APasteIntoTheInputBoxKeepsItsFirstLine) {
  form.Show();
  contract::paste_into_next_input_box("12\r\n34");
  EXPECT_EQ(forms::InputBox("How many? ", "Count"), "12");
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
  forms::MsgBox("Done.", forms::kMsgBoxExclamation, "Contract");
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
  first.append("x");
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
  forms::DoEvents();  // with nothing pending, returns at once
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
  ASSERT_TRUE(desktop::TakeStopKey([&] { ++presses; }).taken);
  EXPECT_FALSE(contract::press_escape_in_other_program());
  EXPECT_EQ(presses, 1);
  desktop::GiveBackStopKey();
  EXPECT_TRUE(contract::press_escape_in_other_program());
  EXPECT_EQ(presses, 1);
  // Taken again after it was given back.
  ASSERT_TRUE(desktop::TakeStopKey([&] { ++presses; }).taken);
  EXPECT_FALSE(contract::press_escape_in_other_program());
  EXPECT_EQ(presses, 2);
  desktop::GiveBackStopKey();
}

// X11 leaves a grab to the client that holds it, and the caption says so;
// Windows sees the key before the other program's hot key does.
TEST(DesktopContract, AStopKeyThatAnotherProgramHoldsIsTakenAnywayOrNotAtAll) {
  contract::hold_escape_in_other_program(true);
  int presses = 0;
  const bool taken = desktop::TakeStopKey([&] { ++presses; }).taken;
  contract::press_escape_in_other_program();
  EXPECT_EQ(presses, taken ? 1 : 0);
  desktop::GiveBackStopKey();
  contract::hold_escape_in_other_program(false);
  ASSERT_TRUE(desktop::TakeStopKey([&] { ++presses; }).taken);  // free again
  desktop::GiveBackStopKey();
}

TEST(DesktopContract, TheStopKeyIsTakenWithEveryModifierHeld) {
  using contract::Modifier;
  int presses = 0;
  const desktop::StopKeyTaken taken = desktop::TakeStopKey([&] { ++presses; });
  ASSERT_TRUE(taken.taken);
  EXPECT_TRUE(taken.held_elsewhere.empty()) << taken.held_elsewhere.front();
  const std::initializer_list<Modifier> sets[] = {{Modifier::Shift},
                                                  {Modifier::Control},
                                                  {Modifier::Alt},
                                                  {Modifier::Shift, Modifier::Control}};
  int expected = 0;
  for (const auto& held : sets) {
    EXPECT_FALSE(contract::press_escape_in_other_program(held)) << "set " << expected;
    EXPECT_EQ(presses, ++expected);
  }
  desktop::GiveBackStopKey();
  EXPECT_TRUE(contract::press_escape_in_other_program({Modifier::Shift}));
  EXPECT_EQ(presses, expected);
}

// A stop goes to every other listening program of the session, never back
// to its sender, and one that listens no more hears none.
TEST(DesktopContract, AStopReachesTheOtherPlayingProgramsOfTheSession) {
  contract::listen_for_stop_in_other_program(true);
  int stops = 0;
  desktop::ListenForStop([&] { ++stops; });
  EXPECT_EQ(desktop::StopOtherPlaybacks(), 1);
  EXPECT_EQ(contract::stops_heard_by_other_program(), 1);
  contract::stop_from_other_program();
  EXPECT_EQ(stops, 1);
  desktop::StopListeningForStop();
  contract::stop_from_other_program();
  EXPECT_EQ(stops, 1);
  contract::listen_for_stop_in_other_program(false);
  EXPECT_EQ(desktop::StopOtherPlaybacks(), 0);
  EXPECT_EQ(stops, 1);
}

TEST(DesktopContract, CursorGoesWhereItIsPut) {
  ASSERT_NE(desktop::SetCursorPos(37, 21), 0);
  desktop::POINT point;
  ASSERT_NE(desktop::GetCursorPos(&point), 0);
  EXPECT_EQ(point.x, 37);
  EXPECT_EQ(point.y, 21);
}

}  // namespace
