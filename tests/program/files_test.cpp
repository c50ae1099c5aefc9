#include <filesystem>

#include "clickloom/core/action_list_file.hpp"
#include "tests/program/program_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using Kind = null_platform::DialogCall::Kind;
using tests::read_bytes;
using Entries = std::vector<std::string>;

using tests::kTwoActionsFile;

class FilesTest : public tests::MainWindowTest {
 protected:
  tests::TempFolder folder;
};

TEST_F(FilesTest, SaveWritesBothSectionsThroughTheSaveAsDialog) {
  two_actions();
  const std::string path = folder.path() + "/work.cla";
  save_as(path);

  EXPECT_EQ(read_bytes(path), kTwoActionsFile);
  ASSERT_EQ(null_platform::dialogs().back().kind, Kind::ShowSave);
  EXPECT_EQ(null_platform::dialogs().back().prompt, action_list_file::kFilter);
  EXPECT_TRUE(null_platform::message_boxes().empty());
  EXPECT_EQ(form.actions().texts().size(), 2u);
}

TEST_F(FilesTest, WhatIsSavedLoadsBackEntryForEntry) {
  two_actions();
  // Typed characters beyond ASCII and a double quote travel through the file too.
  form.txtXpos.SetText("é\"1");
  form.txtYpos.SetText("7");
  pick("< Right Click >");
  form.cmdAction.Click();
  const Entries texts = form.actions().texts();
  const Entries codes = form.actions().codes();
  const std::string path = folder.path() + "/work";  // no extension: used as typed
  save_as(path);
  EXPECT_EQ(folder.entries(), Entries{"work"});

  form.cmdClearList.Click();
  load(path);
  EXPECT_EQ(form.actions().texts(), texts);
  EXPECT_EQ(form.actions().codes(), codes);
  EXPECT_EQ(null_platform::dialogs().back().kind, Kind::ShowOpen);
  EXPECT_EQ(null_platform::dialogs().back().prompt, action_list_file::kFilter);
  EXPECT_TRUE(null_platform::message_boxes().empty());
}

TEST_F(FilesTest, EmptyListsSaveTheSeparatorAloneWhichLoadsAsOneText) {
  const std::string path = folder.path() + "/empty.cla";
  save_as(path);
  EXPECT_EQ(read_bytes(path), "\"-\"\r\n");
  load(path);
  EXPECT_EQ(form.actions().texts(), Entries{"-"});
  EXPECT_TRUE(form.actions().codes().empty());
}

TEST_F(FilesTest, CancelTouchesNoFileAndKeepsTheLists) {
  two_actions();
  null_platform::cancel_file_dialog();
  form.cmdSave.Click();
  null_platform::cancel_file_dialog();
  form.cmdLoad.Click();
  EXPECT_TRUE(folder.entries().empty());
  EXPECT_EQ(form.actions().texts().size(), 2u);
  EXPECT_EQ(form.actions().codes().size(), 2u);
  EXPECT_TRUE(null_platform::message_boxes().empty());
}

TEST_F(FilesTest, LoadOfAMissingOrEmptyFileClearsTheListsAndSaysSo) {
  for (const std::string& path : {folder.path() + "/missing.cla", folder.file("empty.cla", "")}) {
    SCOPED_TRACE(path);
    two_actions();
    load(path);
    EXPECT_TRUE(form.actions().texts().empty());
    EXPECT_TRUE(form.actions().codes().empty());
    const auto shown = null_platform::message_boxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().prompt, "File Not Found.");
    EXPECT_EQ(shown.back().style, 48);
    EXPECT_EQ(shown.back().title, "Error");
  }
}

TEST_F(FilesTest, SaveThatCannotWriteSaysSoAndChangesNothing) {
  namespace fs = std::filesystem;
  const std::string kept = folder.file("kept.cla", "\"old\"\r\n\"-\"\r\n");
  fs::permissions(kept, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  two_actions();
  for (const std::string& path : {kept, folder.path() + "/no folder/x.cla", folder.path()}) {
    SCOPED_TRACE(path);
    save_as(path);
    const auto shown = null_platform::message_boxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().prompt, "File Not Found.");
    EXPECT_EQ(shown.back().style, 22);
    EXPECT_EQ(shown.back().title, "Error");
  }
  EXPECT_EQ(null_platform::message_boxes().size(), 3u);
  EXPECT_EQ(read_bytes(kept), "\"old\"\r\n\"-\"\r\n");
  EXPECT_EQ(folder.entries(), Entries{"kept.cla"});
  EXPECT_EQ(form.actions().texts().size(), 2u);
}

TEST_F(FilesTest, SaveReplacesAnExistingFileWithoutAsking) {
  const std::string path = folder.file("work.cla", std::string(1000, 'x'));
  two_actions();
  save_as(path);
  EXPECT_EQ(read_bytes(path), kTwoActionsFile);
  EXPECT_TRUE(null_platform::message_boxes().empty());
}

TEST_F(FilesTest, UnevenSectionsLoadAsTheyAreAndSaveInStepAgain) {
  const std::string path = folder.file("uneven.cla", "\"a\"\r\n\"b\"\r\n\"-\"\r\n\"1\"\r\n");
  load(path);
  EXPECT_EQ(form.actions().texts(), (Entries{"a", "b"}));
  EXPECT_EQ(form.actions().codes(), Entries{"1"});
  save_as(path);
  EXPECT_EQ(read_bytes(path), "\"a\"\r\n\"b\"\r\n\"-\"\r\n\"1\"\r\n\"\"\r\n");
}

}  // namespace
