#include "tests/program/program_fixture.hpp"

namespace {

using tests::items;
using tests::MainWindowTest;
using Entries = std::vector<std::string>;

TEST_F(MainWindowTest, IsDeclaredAsItsLayout) {
  const forms::FormDesign& window = form.form_design();
  EXPECT_EQ(window.caption, "Clickloom");
  EXPECT_EQ(window.border, forms::BorderStyle::FixedSingle);
  EXPECT_EQ((std::vector{window.left, window.top, window.width, window.height}),
            (std::vector{1170, 1575, 6135, 4020}));

  struct Row {
    const forms::Control& control;
    const forms::Container& container;
    const char* text;
    int left, top, width, height;
  };
  const forms::Container& frame_settings = form.fraSettings;
  const forms::Container& frame_actions = form.fraActions;
  const Row rows[] = {
      {form.fraSettings, form, "Settings:", 120, 120, 2415, 2775},
      {form.lblX, frame_settings, "X Pos :", 240, 360, 615, 255},
      {form.lblY, frame_settings, "Y Pos :", 240, 840, 615, 255},
      {form.txtXpos, frame_settings, "0", 960, 360, 1095, 285},
      {form.txtYpos, frame_settings, "0", 960, 840, 1095, 285},
      {form.lblAction, frame_settings, "Action:", 120, 1320, 1455, 255},
      {form.cboActions, frame_settings, "", 240, 1560, 1935, 315},
      {form.cmdAction, frame_settings, "Add Action", 120, 2160, 2175, 375},
      {form.fraActions, form, "Action List:", 2640, 120, 3375, 2775},
      {form.lstActions, frame_actions, "", 120, 240, 3135, 2400},
      {form.cmdStart, form, "Start Loop", 120, 3000, 2415, 375},
      {form.cmdClearList, form, "Clear List", 4440, 3000, 1575, 375},
      {form.cmdLoad, form, "Load List", 120, 3480, 1095, 375},
      {form.cmdSave, form, "Save List", 1440, 3480, 1095, 375},
      {form.lstCode, form, "", 2760, 4440, 1935, 1425},
      {form.cmdRunC, form, "Run Posiscope", 2640, 3000, 1575, 375},
      {form.cmdAbout, form, "About", 2640, 3480, 1575, 375},
      {form.cmdExit, form, "Exit", 4440, 3480, 1575, 375},
  };
  int tab = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const forms::Design& design = row.control.design();
    EXPECT_EQ(&row.control.container(), &row.container);
    EXPECT_EQ(design.text, row.text);
    EXPECT_EQ((std::vector{design.left, design.top, design.width, design.height}),
              (std::vector{row.left, row.top, row.width, row.height}));
    EXPECT_EQ(row.control.TabIndex(), tab++);
  }
  EXPECT_GT(form.lstCode.design().top, window.height);  // never seen
  EXPECT_EQ(form.txtXpos.MaxLength(), 4);
  EXPECT_EQ(form.txtYpos.MaxLength(), 4);
}

TEST_F(MainWindowTest, OpensWithTheActionKindsAndNothingPicked) {
  EXPECT_TRUE(null_platform::is_shown(form));
  const Entries expected = {"< Left Click >",
                            "-----------------------------------",
                            "< Right Click >",
                            "-----------------------------------",
                            "[ Pause Action ]",
                            "[ End Actions  ]",
                            "-----------------------------------"};
  Entries entries;
  for (int i = 0; i < form.cboActions.ListCount(); ++i) entries.push_back(form.cboActions.List(i));
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(form.cboActions.Text(), "");
  EXPECT_EQ(form.txtXpos.Text(), "0");
  EXPECT_EQ(form.txtYpos.Text(), "0");
  EXPECT_EQ(form.lstActions.ListCount(), 0);
  EXPECT_EQ(form.lstCode.ListCount(), 0);
}

TEST_F(MainWindowTest, AddActionRefusesNoPickAndTheSeparator) {
  form.cmdAction.Click();
  pick("-----------------------------------");
  form.cmdAction.Click();
  const auto boxes = null_platform::message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& box : boxes) {
    EXPECT_EQ(box.prompt, "Please select a valid action.");
    EXPECT_EQ(box.style, 48);
    EXPECT_EQ(box.title, "Actions");
  }
  EXPECT_EQ(form.lstActions.ListCount(), 0);
  EXPECT_EQ(form.lstCode.ListCount(), 0);
}

TEST_F(MainWindowTest, AddActionAppendsTheTextAndTheCode) {
  pick("< Left Click >");
  form.cmdAction.Click();
  form.cmdAction.Click();  // pressed again: the same action again
  add_action("[ End Actions  ]", "7", "");
  EXPECT_EQ(items(form.lstActions), (Entries{"< Left Click > at (0,0)", "< Left Click > at (0,0)",
                                             "[ End Actions  ] at (7,)"}));
  EXPECT_EQ(items(form.lstCode), (Entries{"10-0000-0000-000", "10-0000-0000-000", "11-0007--000"}));
  EXPECT_EQ(form.txtXpos.Text(), "7");  // the boxes and the pick stay as they were
  EXPECT_EQ(form.cboActions.Text(), "[ End Actions  ]");
  EXPECT_TRUE(null_platform::message_boxes().empty());
}

TEST_F(MainWindowTest, PauseAsksForItsLengthAndTakesCancelAsEmpty) {
  add_pause("5");
  null_platform::cancel_input_box();
  form.cmdAction.Click();
  const auto& asked = null_platform::dialogs();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].kind, null_platform::DialogCall::Kind::InputBox);
  EXPECT_EQ(asked[0].prompt,
            "Please enter the length of time (in seconds) you want to pause the actions (max of "
            "three digits, including a decimal): ");
  EXPECT_EQ(asked[0].title, "Enter Pause Time");
  EXPECT_EQ(items(form.lstActions), (Entries{"[ Pause Action ] for 005 seconds  at (0,0)",
                                             "[ Pause Action ] for  seconds  at (0,0)"}));
  EXPECT_EQ(items(form.lstCode), (Entries{"00-0000-0000-005", "00-0000-0000-"}));
}

TEST_F(MainWindowTest, ClearListEmptiesBothListsAndKeepsThemInStep) {
  form.cmdClearList.Click();  // with empty lists: nothing happens
  add_action("< Right Click >", "1", "2");
  add_pause("3");
  form.cmdClearList.Click();
  EXPECT_EQ(form.lstActions.ListCount(), 0);
  EXPECT_EQ(form.lstCode.ListCount(), 0);
  add_action("< Left Click >", "5", "6");
  EXPECT_EQ(form.lstActions.ListCount(), 1);
  EXPECT_EQ(form.lstCode.ListCount(), 1);
  EXPECT_TRUE(null_platform::message_boxes().empty());
}

TEST_F(MainWindowTest, DeleteRemovesTheSelectedActionFromBothListsAndSelectsTheNext) {
  struct Case {
    int selected;
    std::vector<char> x_left;  // the X of each action left, in order
    int selected_after;
  };
  const Case cases[] = {{0, {'2', '3'}, 0}, {1, {'1', '3'}, 1}, {2, {'1', '2'}, 1}};
  for (const Case& each : cases) {
    form.cmdClearList.Click();
    for (const char* x : {"1", "2", "3"}) add_action("< Left Click >", x, "0");
    form.lstActions.SetListIndex(each.selected);
    form.lstActions.KeyDown(forms::kKeyDelete);
    Entries texts, codes;
    for (char x : each.x_left) {
      texts.push_back(std::string("< Left Click > at (") + x + ",0)");
      codes.push_back(std::string("10-000") + x + "-0000-000");
    }
    EXPECT_EQ(items(form.lstActions), texts) << each.selected;
    EXPECT_EQ(items(form.lstCode), codes) << each.selected;
    EXPECT_EQ(form.lstActions.ListIndex(), each.selected_after) << each.selected;
  }

  // Nothing selected, or another key: nothing goes. The last entry leaves none selected.
  form.lstActions.SetListIndex(-1);
  form.lstActions.KeyDown(forms::kKeyDelete);
  form.lstActions.SetListIndex(0);
  form.lstActions.KeyDown(0x41);
  EXPECT_EQ(form.lstCode.ListCount(), 2);
  form.lstActions.KeyDown(forms::kKeyDelete);
  form.lstActions.KeyDown(forms::kKeyDelete);
  EXPECT_EQ(form.lstActions.ListCount(), 0);
  EXPECT_EQ(form.lstCode.ListCount(), 0);
  EXPECT_EQ(form.lstActions.ListIndex(), -1);
}

TEST_F(MainWindowTest, DeleteDuringAPassPlaysWhateverThenStandsAtEachIndex) {
  for (const char* x : {"1", "2", "3"}) add_action("< Left Click >", x, "0");
  null_platform::after(0.1, [this] {
    form.lstActions.SetListIndex(0);
    form.lstActions.KeyDown(forms::kKeyDelete);
  });
  start_loop("1");
  std::vector<std::int32_t> pressed_at;
  for (const auto& call : null_platform::mouse_log()) {
    if (call.kind == null_platform::MouseCall::Kind::Button) pressed_at.push_back(call.x);
  }
  // The click under way, then index 1, which now holds the third; index 2 is gone.
  EXPECT_EQ(pressed_at, (std::vector<std::int32_t>{1, 1, 3, 3}));
}

TEST_F(MainWindowTest, BoxesTakeAtMostFourCharactersOfAnyKind) {
  form.txtXpos.SetText("");
  null_platform::type_into(form.txtXpos, "-1.5x");
  EXPECT_EQ(form.txtXpos.Text(), "-1.5");
}

}  // namespace
