// Save List and Load List through the real Save As and Open dialogs.
#include "tests/e2e_linux/desktop_test.hpp"

namespace e2e {
namespace {

using namespace frm_main;

// xdotool types into GTK's file chooser reliably only this slowly, and
// the chooser drops an Enter that comes while it still looks up the folder
// of the typed path.
constexpr Typing kFileChooserTyping{50, 0.5};

class FilesTest : public DesktopTest {
 protected:
  void SetUp() override {
    start_recorder();
    start_clickloom();
  }

  void save_as(const std::string& path) {
    click_at(at(cmdSave));
    answer_dialog("Save As", path, kFileChooserTyping);
  }

  void open(const std::string& path) {
    click_at(at(cmdLoad));
    ASSERT_FALSE(wait_for_window("Open").empty()) << "no Open dialog";
    pause_for(0.2);
    press_keys({"ctrl+l"});  // the location entry, which takes a whole path
    answer_dialog("Open", path, kFileChooserTyping);
  }
};

TEST_F(FilesTest, SavedListLoadsBackAndPlays) {
  add_action(kLeftClick, "120", "45");
  add_action(kRightClick, "200", "50");
  const std::string path = folder_.path() + "/two clicks.cla";
  save_as(path);
  EXPECT_EQ(tests::read_bytes(path),
            "\"< Left Click > at (120,45)\"\r\n"
            "\"< Right Click > at (200,50)\"\r\n"
            "\"-\"\r\n"
            "\"10-0120-0045-000\"\r\n"
            "\"01-0200-0050-000\"\r\n");

  click_at(at(cmdClearList));
  open(path);
  start_loop("1");
  ASSERT_TRUE(wait_for_clicks(2, 10));
  const std::vector<tests::Click> seen = clicks();
  EXPECT_EQ(seen[0].button, 1);
  EXPECT_EQ(seen[0].x, 120);
  EXPECT_EQ(seen[1].button, 3);
  EXPECT_EQ(seen[1].x, 200);
  EXPECT_EQ(seen[1].y, 50);
}

TEST_F(FilesTest, SavingOverAFileAsksFirstAndAddsNoExtension) {
  const std::string target = folder_.file("plain", "old content");
  add_action(kLeftClick, "1", "2");
  click_at(at(cmdSave));
  ASSERT_FALSE(wait_for_window("Save As").empty());
  pause_for(0.1);
  type_text(target, kFileChooserTyping.key_delay_ms);
  pause_for(kFileChooserTyping.before_enter);
  press_keys({"Return"});
  pause_for(0.5);
  EXPECT_EQ(tests::read_bytes(target), "old content");  // the question comes first
  press_keys({"alt+r"});                                // Replace
  ASSERT_TRUE(wait_for_no_window("Save As"));
  EXPECT_EQ(tests::read_bytes(target),
            "\"< Left Click > at (1,2)\"\r\n\"-\"\r\n\"10-0001-0002-000\"\r\n");
  EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"clicks.log", "plain"}));
}

}  // namespace
}  // namespace e2e
