// The main window on a fresh headless desktop, with the few steps a user
// takes again and again.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clickloom/frm_main.hpp"
#include "platform/null/null_platform.hpp"

namespace tests {

struct FreshDesktop {
  FreshDesktop() { null_platform::reset(); }
};

// What MainWindowTest::two_actions() saves.
inline constexpr const char* kTwoActionsFile =
    "\"< Left Click > at (120,45)\"\r\n\"[ Pause Action ] for 005 seconds  at (0,0)\"\r\n"
    "\"-\"\r\n\"10-0120-0045-000\"\r\n\"00-0000-0000-005\"\r\n";

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() { form.Show(); }

  // Picks the drop-down entry that reads `entry`.
  void pick(const std::string& entry) {
    for (int i = 0; i < form.cboActions.ListCount(); ++i) {
      if (form.cboActions.List(i) == entry) return form.cboActions.SetListIndex(i);
    }
    FAIL() << "no entry " << entry;
  }

  // The user's steps for one action: boxes, pick, Add Action.
  void add_action(const std::string& entry, const std::string& x, const std::string& y) {
    form.txtXpos.SetText(x);
    form.txtYpos.SetText(y);
    pick(entry);
    form.cmdAction.Click();
  }
  void add_pause(const std::string& answer) {
    null_platform::answer_input_box(answer);
    add_action("[ Pause Action ]", "0", "0");
  }

  // Start Loop, answered with `times`.
  void start_loop(const std::string& times) {
    null_platform::answer_input_box(times);
    form.cmdStart.Click();
  }

  // Save List and Load List, the dialog answered with `path`.
  void save_as(const std::string& path) {
    null_platform::answer_file_dialog(path);
    form.cmdSave.Click();
  }
  void load(const std::string& path) {
    null_platform::answer_file_dialog(path);
    form.cmdLoad.Click();
  }

  // The lists as a user built them: a click and a pause.
  void two_actions() {
    add_action("< Left Click >", "120", "45");
    add_pause("5");
  }

  std::vector<null_platform::MouseCall> buttons() const {
    std::vector<null_platform::MouseCall> events;
    for (const auto& call : null_platform::mouse_log()) {
      if (call.kind == null_platform::MouseCall::Kind::Button) events.push_back(call);
    }
    return events;
  }

  FreshDesktop fresh;
  frmMain form;
  const double start = null_platform::now();
};

}  // namespace tests
