/*
 * Checks the main window from its declared layout and opening state through adding, pausing,
 * clearing, deleting and typing. The tests press the form's own controls and read back two
 * parallel lists: the texts shown in lstActions and the codes kept in lstCode, where the same
 * index means the same action. Nearly every path here could break that pairing, so both lists are
 * checked after a change. Dialog answers and timed handlers are handed to the null platform before
 * the click that needs them, because a click or a playback runs to its end before it returns.
 */
#include <map>

#include "tests/program/program_fixture.hpp"
#include "tests/support/layout_table.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using tests::MainWindowTest;
using Entries = std::vector<std::string>;

TEST_F(MainWindowTest, IsDeclaredAsItsLayout) {
  const forms::FormDesign& window = form.form_design();
  EXPECT_EQ(window.caption, "Clickloom");
  EXPECT_EQ(window.border, forms::BorderStyle::FixedSingle);
  // The window's own place is the table row that names frmMain as both window and control.
  const tests::LayoutRow client = tests::layout_place("frmMain", "frmMain");
  EXPECT_EQ((std::vector{window.left, window.top, window.width, window.height}),
            (std::vector{client.left, client.top, client.width, client.height}));

  // Every control of the layout table, by its name; the table gives the
  // places and the tab order, the texts are the form's own.
  struct Declared {
    // A reference, so that the container and tab order are read from the form's live control and
    // not from a copy.
    const forms::Control& control;
    const char* text;
  };
  const std::map<std::string, Declared> controls = {
      {"fraSettings", {form.fraSettings, "Settings:"}},
      {"lblX", {form.lblX, "X Pos :"}},
      {"lblY", {form.lblY, "Y Pos :"}},
      {"txtXpos", {form.txtXpos, "0"}},
      {"txtYpos", {form.txtYpos, "0"}},
      {"lblAction", {form.lblAction, "Action:"}},
      {"cboActions", {form.cboActions, ""}},
      {"cmdAction", {form.cmdAction, "Add Action"}},
      {"fraActions", {form.fraActions, "Action List:"}},
      {"lstActions", {form.lstActions, ""}},
      {"cmdStart", {form.cmdStart, "Start Loop"}},
      {"cmdClearList", {form.cmdClearList, "Clear List"}},
      {"cmdLoad", {form.cmdLoad, "Load List"}},
      {"cmdSave", {form.cmdSave, "Save List"}},
      {"lstCode", {form.lstCode, ""}},
      {"cmdRunC", {form.cmdRunC, "Run Posiscope"}},
      {"cmdAbout", {form.cmdAbout, "About"}},
      {"cmdExit", {form.cmdExit, "Exit"}},
  };
  const std::map<std::string, const forms::Container*> containers = {
      {"frmMain", &form}, {"fraSettings", &form.fraSettings}, {"fraActions", &form.fraActions}};
  // Counts the rows checked and is also the expected tab index, so the table must list this
  // window's controls in tab order, starting from 0.
  int tab = 0;
  for (const tests::LayoutRow& row : tests::layout_rows()) {
    // Rows of other windows and the window's own row are passed over without using up a tab index.
    if (row.window != "frmMain" || row.control == "frmMain") continue;
    SCOPED_TRACE(row.control);
    // These two stop the test before at() below would throw for an unknown name.
    ASSERT_EQ(controls.count(row.control), 1u) << "a control the form does not declare";
    ASSERT_EQ(containers.count(row.container), 1u) << "a container the form does not declare";
    const Declared& declared = controls.at(row.control);
    const forms::Design& design = declared.control.design();
    // Compared by address: the control must sit in that very container, not in one that merely
    // looks alike.
    EXPECT_EQ(&declared.control.container(), containers.at(row.container));
    EXPECT_EQ(design.text, declared.text);
    EXPECT_EQ((std::vector{design.left, design.top, design.width, design.height}),
              (std::vector{row.left, row.top, row.width, row.height}));
    EXPECT_EQ(declared.control.TabIndex(), tab++);
  }
  // The loop finds rows without a control; this count finds the reverse, a control that no row
  // mentions.
  EXPECT_EQ(tab, static_cast<int>(controls.size())) << "controls missing from the layout table";
  EXPECT_GT(form.lstCode.design().top, window.height);  // never seen
  EXPECT_EQ(form.txtXpos.MaxLength(), 4);
  EXPECT_EQ(form.txtYpos.MaxLength(), 4);
}

TEST_F(MainWindowTest, OpensWithTheActionKindsAndNothingPicked) {
  EXPECT_TRUE(null_platform::is_shown(form));
  // The separators are ordinary entries that can be picked, which is why Add Action has to refuse
  // them itself.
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
  // Nothing is picked yet when the button is first pressed, so this is the first of the two
  // refusals.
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
  // The empty Y box is let through, to show what an empty field does to the text and the code.
  add_action("[ End Actions  ]", "7", "");
  EXPECT_EQ(form.actions().texts(), (Entries{"< Left Click > at (0,0)", "< Left Click > at (0,0)",
                                             "[ End Actions  ] at (7,)"}));
  // In the code a position is filled with zeros to four digits, so "7" becomes 0007 and "0"
  // becomes 0000, but an empty box stays empty and leaves two dashes side by side. The text shows
  // the boxes just as typed, "(7,)".
  EXPECT_EQ(form.actions().codes(),
            (Entries{"10-0000-0000-000", "10-0000-0000-000", "11-0007--000"}));
  EXPECT_EQ(form.txtXpos.Text(), "7");  // the boxes and the pick stay as they were
  EXPECT_EQ(form.cboActions.Text(), "[ End Actions  ]");
  EXPECT_TRUE(null_platform::message_boxes().empty());
}

TEST_F(MainWindowTest, PauseAsksForItsLengthAndTakesCancelAsEmpty) {
  add_pause("5");
  null_platform::cancel_input_box();
  // The pause is still picked from add_pause, so this click asks for a second length, and that
  // prompt is cancelled.
  form.cmdAction.Click();
  const auto& asked = null_platform::dialogs();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].kind, null_platform::DialogCall::Kind::InputBox);
  EXPECT_EQ(asked[0].prompt,
            "Please enter the length of time (in seconds) you want to pause the actions (max of "
            "three digits, including a decimal): ");
  EXPECT_EQ(asked[0].title, "Enter Pause Time");
  // "5" is filled to three digits as 005. A cancelled prompt counts as an empty answer and still
  // adds an entry, with nothing between "for" and "seconds" and nothing after the last dash of its
  // code.
  EXPECT_EQ(form.actions().texts(), (Entries{"[ Pause Action ] for 005 seconds  at (0,0)",
                                             "[ Pause Action ] for  seconds  at (0,0)"}));
  EXPECT_EQ(form.actions().codes(), (Entries{"00-0000-0000-005", "00-0000-0000-"}));
}

TEST_F(MainWindowTest, ClearListEmptiesBothListsAndKeepsThemInStep) {
  form.cmdClearList.Click();  // with empty lists: nothing happens
  add_action("< Right Click >", "1", "2");
  add_pause("3");
  form.cmdClearList.Click();
  EXPECT_EQ(form.lstActions.ListCount(), 0);
  EXPECT_EQ(form.lstCode.ListCount(), 0);
  // Adding after the clear shows that both lists start again from the same index.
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
  // The selection keeps its index, which then holds the following action. Deleting the last of
  // three, index 2, has nothing following, so it falls back to 1.
  const Case cases[] = {{0, {'2', '3'}, 0}, {1, {'1', '3'}, 1}, {2, {'1', '2'}, 1}};
  for (const Case& each : cases) {
    form.cmdClearList.Click();
    for (const char* x : {"1", "2", "3"}) add_action("< Left Click >", x, "0");
    form.lstActions.SetListIndex(each.selected);
    form.lstActions.KeyDown(forms::kKeyDelete);
    Entries texts, codes;
    // Builds what should remain: '3' gives "< Left Click > at (3,0)" and "10-0003-0000-000".
    for (char x : each.x_left) {
      texts.push_back(std::string("< Left Click > at (") + x + ",0)");
      codes.push_back(std::string("10-000") + x + "-0000-000");
    }
    EXPECT_EQ(form.actions().texts(), texts) << each.selected;
    EXPECT_EQ(form.actions().codes(), codes) << each.selected;
    EXPECT_EQ(form.lstActions.ListIndex(), each.selected_after) << each.selected;
  }

  // Nothing selected, or another key: nothing goes. The last entry leaves none selected.
  form.lstActions.SetListIndex(-1);
  form.lstActions.KeyDown(forms::kKeyDelete);
  form.lstActions.SetListIndex(0);
  form.lstActions.KeyDown(0x41);
  // The last round left two actions, and neither key press above may have removed one.
  EXPECT_EQ(form.lstCode.ListCount(), 2);
  form.lstActions.KeyDown(forms::kKeyDelete);
  // No new selection is needed: the first delete leaves index 0 selected, now holding the last
  // action.
  form.lstActions.KeyDown(forms::kKeyDelete);
  EXPECT_EQ(form.lstActions.ListCount(), 0);
  EXPECT_EQ(form.lstCode.ListCount(), 0);
  EXPECT_EQ(form.lstActions.ListIndex(), -1);
}

TEST_F(MainWindowTest, DeleteDuringAPassPlaysWhateverThenStandsAtEachIndex) {
  for (const char* x : {"1", "2", "3"}) add_action("< Left Click >", x, "0");
  // A click moves the pointer, waits 0.2 seconds and then sends its buttons, so at 0.1 the first
  // action has moved but not yet pressed. Deleting it then does not call it back.
  null_platform::after(0.1, [this] {
    form.lstActions.SetListIndex(0);
    form.lstActions.KeyDown(forms::kKeyDelete);
  });
  start_loop("1");
  std::vector<std::int32_t> pressed_at;
  for (const auto& call : null_platform::mouse_log()) {
    // Moves are logged too; only the button events count as clicks, two for each left click.
    if (call.kind == null_platform::MouseCall::Kind::Button) pressed_at.push_back(call.x);
  }
  // The click under way, then index 1, which now holds the third; index 2 is gone.
  EXPECT_EQ(pressed_at, (std::vector<std::int32_t>{1, 1, 3, 3}));
}

TEST_F(MainWindowTest, BoxesTakeAtMostFourCharactersOfAnyKind) {
  // The box opens with "0", which would use up one of the four places.
  form.txtXpos.SetText("");
  null_platform::type_into(form.txtXpos, "-1.5x");
  EXPECT_EQ(form.txtXpos.Text(), "-1.5");
}

// "1\n2" pasted into Y Pos once gave one entry on two lines of the file,
// which loaded back as five entries per list for four actions.
TEST_F(MainWindowTest, APastedLineBreakStaysOutOfTheBoxAndTheFile) {
  tests::TempFolder folder;
  form.txtYpos.SetText("");
  // The break ends what is taken: the "2" after it is dropped as well, not joined on to give "12".
  null_platform::type_into(form.txtYpos, "1\n2");
  EXPECT_EQ(form.txtYpos.Text(), "1");
  pick("< Left Click >");
  form.cmdAction.Click();
  // The box no longer lets a line break in, so the entry goes into a copy of the list and is shown
  // from there.
  ActionList list = form.actions();
  list.Append("from elsewhere\r\nover two lines", "10-0001-0002-000");  // as a list could hold one
  form.ShowList(std::move(list));
  const std::string path = folder.path() + "/pasted.cla";
  save_as(path);
  load(path);
  // The carriage return and the line feed each come back as one space, hence the two spaces. The
  // entry stays on one line of the file, so texts and codes still pair up.
  EXPECT_EQ(form.actions().texts(),
            (Entries{"< Left Click > at (0,1)", "from elsewhere  over two lines"}));
  EXPECT_EQ(form.actions().codes().size(), 2u);
}

}  // namespace
