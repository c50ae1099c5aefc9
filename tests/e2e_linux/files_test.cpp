// Save List and Load List through the real Save As and Open dialogs.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/e2e_linux/desktop_test.hpp"

namespace e2e {
namespace {

using namespace frm_main;

class FilesTest : public DesktopTest {
 protected:
  using DesktopTest::DesktopTest;

  void SetUp() override {
    start_recorder();
    start_clickloom();
  }

  void open(const std::string& path) {
    click_at(at(cmdLoad));
    ASSERT_FALSE(wait_for_window("Open").empty()) << "no Open dialog";
    pause_for(0.2);
    press_keys({"ctrl+l"});  // the location entry, which takes a whole path
    answer_dialog("Open", path, kFileChooserTyping);
  }

  // Enter on the name in the open Save As dialog, then Replace. The dialog
  // and then its question whether to replace the file take their keys once
  // they are up, a moment that varies with the machine's load: both are
  // answered again until the dialog has gone.
  void replace_through_the_dialog() {
    for (int tries = 0; tries < 8 && !wait_for_no_window("Save As", 0.5); ++tries) {
      pause_for(kFileChooserTyping.before_enter);
      press_keys({"Return"});
      pause_for(0.7);
      press_keys({"alt+r"});
    }
    ASSERT_TRUE(wait_for_no_window("Save As"));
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

// A pipe picked in the Open dialog gives the message at once, where opening
// it once waited for a writer for ever with the dialog still drawn.
TEST_F(FilesTest, APipeGivesTheMessageAtOnceAndTheWindowAnswersAgain) {
  const std::string pipe = folder_.path() + "/pipe.cla";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  add_action(kLeftClick, "1", "2");
  open(pipe);
  ASSERT_FALSE(wait_for_window("Error", 5).empty()) << "no message";
  press_keys({"Return"});
  ASSERT_TRUE(wait_for_no_window("Error"));
  const std::string saved = folder_.path() + "/after.cla";
  save_as(saved);
  EXPECT_EQ(tests::read_bytes(saved), "\"-\"\r\n");  // both lists were cleared
}

// The program under a file size limit (`ulimit -f`) that a save of the list
// goes beyond, with a window manager that can close the main window: the
// limit's signal does not end the program, the save fails whole, and the
// file holds its old content again before the message shows, so the window
// closed during the message changes nothing.
class SaveUnderASizeLimitTest : public FilesTest {
 protected:
  SaveUnderASizeLimitTest() : FilesTest({.window_manager = true}) {}

  static constexpr rlim_t kLargestFileWritten = 150;

  void SetUp() override {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit limited{kLargestFileWritten, before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);  // the program inherits it; this test lifts it again
    start_clickloom();
    setrlimit(RLIMIT_FSIZE, &before);
  }

  // Save As over an existing file: its name, Enter, then Replace.
  void save_over(const std::string& path) {
    click_at(at(cmdSave));
    ASSERT_FALSE(wait_for_window("Save As").empty()) << "no Save As dialog";
    pause_for(0.2);
    press_keys({"ctrl+a"});
    type_text(path, kFileChooserTyping.key_delay_ms);
    replace_through_the_dialog();
  }
};

TEST_F(SaveUnderASizeLimitTest, TheFileIsWholeBeforeTheMessageAndACloseThenChangesNothing) {
  const std::string old_bytes = "\"< Left Click > at (1,1)\"\r\n\"-\"\r\n\"10-0001-0001-000\"\r\n";
  const std::string path = folder_.file("list.cla", old_bytes);
  // Hard links make the save write in place, over the old bytes.
  ASSERT_EQ(link(path.c_str(), (folder_.path() + "/other.cla").c_str()), 0);
  for (const char* x : {"1000", "1001", "1002", "1003"}) add_action(kRightClick, x, "1000");
  save_over(path);
  ASSERT_FALSE(wait_for_window("Error", 5).empty()) << "no message";
  EXPECT_TRUE(clickloom_->running());
  EXPECT_EQ(tests::read_bytes(path), old_bytes);

  tests::run_and_read({"wmctrl", "-i", "-c", main_window_});  // the window manager's close
  EXPECT_TRUE(clickloom_->wait_for_exit(5)) << "the close was dropped";
  EXPECT_EQ(tests::read_bytes(path), old_bytes);
  EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"list.cla", "other.cla"}));
}

// A load of 100,000 actions, and at once the user's next keys: the window
// answered, and they land in the X and Y boxes of the action that follows.
TEST_F(FilesTest, AHundredThousandActionsLoadAndTheNextKeysLandInTheBoxes) {
  constexpr int kActions = 100'000;
  std::string texts;
  std::string codes;
  for (int i = 0; i < kActions; ++i) {
    const std::string x = std::to_string(i % 1000);
    texts += "\"< Left Click > at (" + x + ",5)\"\r\n";
    codes += "\"10-" + std::string(4 - x.size(), '0') + x + "-0005-000\"\r\n";
  }
  const std::string path = folder_.file("large.cla", texts + "\"-\"\r\n" + codes);
  open(path);
  ASSERT_TRUE(wait_for_no_window("Open"));
  add_action(kLeftClick, "7", "8");
  const std::string saved = folder_.path() + "/saved.cla";
  save_as(saved);
  const std::string bytes = tests::read_bytes(saved);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2 * (kActions + 1) + 1);
  EXPECT_TRUE(bytes.ends_with("\"10-0999-0005-000\"\r\n\"10-0007-0008-000\"\r\n"));
}

// A user's own home, without the test session's private settings folders:
// what GTK would write for the program lands here, where the test sees it.
// The user's recently used files hold one file of another program.
class DialogsInTheHomeFolderTest : public FilesTest {
 protected:
  void SetUp() override {
    home_ = folder_.path() + "/home";
    std::filesystem::create_directories(home_ + "/.local/share");
    std::ofstream(home_ + "/.local/share/recently-used.xbel") << kRecentFiles;
    setenv("HOME", home_.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR", "GSETTINGS_BACKEND"}) {
      unsetenv(name);
    }
    FilesTest::SetUp();
  }

  // The files under the home folder (folders GTK makes for its own use
  // aside), as paths within it.
  std::vector<std::string> home_files() const {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home_)) {
      if (!entry.is_directory()) {
        paths.push_back(std::filesystem::relative(entry.path(), home_).string());
      }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  static constexpr const char* kRecentFiles =
      R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks" xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///tmp/report.txt" added="2026-12-20T10:00:00Z" modified="2026-12-20T10:00:00Z" visited="2026-12-20T10:00:00Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="text/plain"/>
      <bookmark:applications><bookmark:application name="editor" exec="editor %u" modified="2026-12-20T10:00:00Z" count="1"/></bookmark:applications>
    </metadata></info>
  </bookmark>
</xbel>
)";
  std::string home_;
};

TEST_F(DialogsInTheHomeFolderTest, StartAtTheLastFileAndLeaveNoTraceBeyondTheList) {
  add_action(kLeftClick, "120", "45");
  save_as("first.cla");  // a bare name: the dialog starts in the home folder
  const std::string saved = home_ + "/first.cla";
  const std::string bytes = "\"< Left Click > at (120,45)\"\r\n\"-\"\r\n\"10-0120-0045-000\"\r\n";
  EXPECT_EQ(tests::read_bytes(saved), bytes);

  // Save As again offers the same name in the same folder: Enter, then Replace.
  add_action(kRightClick, "200", "50");
  click_at(at(cmdSave));
  ASSERT_FALSE(wait_for_window("Save As").empty());
  replace_through_the_dialog();
  for (int look = 0; look < 50 && tests::read_bytes(saved) == bytes; ++look) pause_for(0.1);
  EXPECT_NE(tests::read_bytes(saved), bytes);  // written once the dialog has gone

  // Open starts in that folder too: the bare name finds the file.
  click_at(at(cmdClearList));
  click_at(at(cmdLoad));
  ASSERT_FALSE(wait_for_window("Open").empty());
  pause_for(0.2);
  answer_dialog("Open", "first.cla", kFileChooserTyping);
  EXPECT_EQ(wait_for_window("Error", 1), "");
  start_loop("1");
  ASSERT_TRUE(wait_for_clicks(2, 10));
  pause_for(1);  // GTK writes the recently used files a moment after a pick

  // No file chooser settings, no dconf database; the recently used files
  // are the user's as they were, with no list on them.
  EXPECT_EQ(home_files(),
            (std::vector<std::string>{".local/share/recently-used.xbel", "first.cla"}));
  const std::string recent = tests::read_bytes(home_ + "/.local/share/recently-used.xbel");
  EXPECT_NE(recent.find("file:///tmp/report.txt"), std::string::npos) << recent;
  EXPECT_EQ(recent.find("first.cla"), std::string::npos) << recent;
}

}  // namespace
}  // namespace e2e
