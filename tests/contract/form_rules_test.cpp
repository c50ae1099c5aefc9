// The rules that every backend keeps alike (platform/common/form_rules.hpp),
// each seen through the backend's own native events and controls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms.hpp"
#include "tests/contract/contract_driver.hpp"

namespace {

class RulesForm : public forms::Form {
 public:
  explicit RulesForm(bool title_bar_buttons = true, bool closes_like_a_message_box = false)
      : forms::Form({.caption = "Rules",
                     .left = 1500,
                     .top = 1500,
                     .width = 4500,
                     .height = 3000,
                     .title_bar_buttons = title_bar_buttons,
                     .closes_like_a_message_box = closes_like_a_message_box}) {}
  // Places in whole pixels at 96 dpi (15 twips a pixel), so that they read
  // back exactly.
  forms::Frame outer{*this, {"Outer:", 120, 120, 3000, 2700}};
  forms::Frame inner{outer, {"Inner:", 150, 300, 2700, 1950}};
  forms::TextBox box{inner, {"typed", 240, 360, 1095, 285}, /*max_length=*/8};
  forms::Label label{outer, {"Caption", 240, 2310, 1455, 255}};
  forms::DropDownList drop{*this, {"", 3240, 120, 1200, 315}};
  std::vector<std::string> entries{"x", "y"};
  forms::ListBox list{*this, {"", 3240, 600, 1200, 1200}, entries};
  forms::CommandButton button{*this, {"Press", 3240, 2040, 1200, 375}, [this] { ++presses; }};
  int presses = 0;
};

// Keeps one form loaded all along, so that unloading a test's form never
// ends the test program.
class FormRulesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { keeper = new RulesForm; }
  static inline RulesForm* keeper = nullptr;
  RulesForm form;
};

// Runs the event pump until `done`, for at most about two seconds.
void pump_until(const std::function<bool()>& done) {
  for (int i = 0; i < 200 && !done(); ++i) forms::WaitEvents(0.01);
}

TEST_F(FormRulesTest, ACloseRequestUnloadsAFormUnlessItHasNoTitleBarButtons) {
  RulesForm without_buttons(/*title_bar_buttons=*/false);
  RulesForm message_box_like(/*title_bar_buttons=*/false, /*closes_like_a_message_box=*/true);
  without_buttons.Show();
  message_box_like.Show();
  form.Show();
  contract::request_close(without_buttons);
  contract::request_close(message_box_like);
  contract::request_close(form);  // handled after the first requests
  pump_until([&] { return !form.Loaded(); });
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(message_box_like.Loaded());
  EXPECT_TRUE(without_buttons.Loaded());
}

// The desktop's close of a form under an open message box reaches the form
// while the box is up (Win32 then ends the box with its owner, the others
// keep it until it is answered): a program that ends on that close ends
// during its message, so whatever the message reports must be done before.
TEST_F(FormRulesTest, ACloseRequestReachesAFormUnderAnOpenMessageBox) {
  form.Show();
  bool answered = false;
  contract::leave_next_dialog_open();
  contract::post_event_after(0.2, [&] { contract::request_close(form); });
  contract::post_event_after(1.0, [&] {
    forms::CancelDialogs();
    answered = true;
  });
  forms::MsgBox("File Not Found.", forms::kMsgBoxStop, "Error");
  EXPECT_FALSE(form.Loaded());
  pump_until([&] { return answered; });
}

TEST_F(FormRulesTest, AnOutOfRangePickMeansNonePicked) {
  form.Show();
  form.drop.SetListIndex(0);  // of no entry at all
  EXPECT_EQ(form.drop.ListIndex(), -1);
  form.drop.AddItem("a");
  form.drop.AddItem("b");
  form.list.ShowAll();
  for (const int index : {2, 7, -1, -5}) {
    SCOPED_TRACE(index);
    contract::pick(form.drop, 1);
    ASSERT_EQ(form.drop.Text(), "b");
    form.drop.SetListIndex(index);
    EXPECT_EQ(form.drop.ListIndex(), -1);
    EXPECT_EQ(form.drop.Text(), "");
    form.list.SetListIndex(1);
    form.list.SetListIndex(index);
    EXPECT_EQ(form.list.ListIndex(), -1);
  }
}

TEST_F(FormRulesTest, AFramesChildrenSitAtTheFramesPlace) {
  form.Show();
  using contract::native_place;
  using contract::Place;
  EXPECT_EQ(native_place(form.outer), (Place{120, 120}));
  EXPECT_EQ(native_place(form.inner), (Place{120 + 150, 120 + 300}));
  EXPECT_EQ(native_place(form.box), (Place{120 + 150 + 240, 120 + 300 + 360}));
  EXPECT_EQ(native_place(form.label), (Place{120 + 240, 120 + 2310}));
  EXPECT_EQ(native_place(form.list), (Place{3240, 600}));
}

TEST_F(FormRulesTest, ControlsOfAClosedFormStayReadable) {
  form.Show();
  form.label.SetCaption("-12");
  form.drop.AddItem("a");
  form.drop.AddItem("b");
  contract::pick(form.drop, 1);
  form.list.ShowAll();
  form.Unload();
  EXPECT_EQ(form.box.Text(), "typed");
  EXPECT_EQ(form.label.Caption(), "-12");
  EXPECT_EQ(form.drop.ListCount(), 2);
  EXPECT_EQ(form.drop.Text(), "b");
  EXPECT_EQ(form.list.ListCount(), 2);
  EXPECT_EQ(contract::shown_text(form.list, 1), "y");
}

TEST_F(FormRulesTest, AButtonPressRunsItsHandlerOnce) {
  form.Show();
  contract::press(form.button);
  pump_until([&] { return form.presses > 0; });
  forms::WaitEvents(0.05);
  EXPECT_EQ(form.presses, 1);
}

}  // namespace
