/*
 * Runs Save List and Load List against real files in a temporary folder and compares three things:
 * the bytes on disk, the texts and codes the form then holds, and the dialogs and message boxes
 * the null platform recorded. A file is one quoted entry per CRLF line, the texts first, then a
 * "-" line, then the codes. The tests fill the lists, save or load by way of the file dialog, and
 * look at the outcome after the call returns. Failures are covered as closely as successes: what
 * the lists and an existing file hold afterwards is part of the contract.
 */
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

  // Comparing bytes pins the format itself. A round trip alone would not, since matching mistakes
  // in writing and reading cancel out.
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
  // Copies are taken here because Clear List empties the form's lists before the comparison.
  const Entries texts = form.actions().texts();
  const Entries codes = form.actions().codes();
  const std::string path = folder.path() + "/work";  // no extension: used as typed
  save_as(path);
  EXPECT_EQ(folder.entries(), Entries{"work"});

  // Without this the old entries would still be in place, and a load that did nothing would pass.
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
  // Empty lists do not come back empty: a "-" on the first line is taken as a text, and only one
  // after at least one text divides the sections.
  EXPECT_EQ(form.actions().texts(), Entries{"-"});
  EXPECT_TRUE(form.actions().codes().empty());
}

TEST_F(FilesTest, CancelTouchesNoFileAndKeepsTheLists) {
  two_actions();
  // The answer must be set before the click, because the handler and its dialog run inside Click.
  // It is set again for the second dialog.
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
  // The first path is never created, the second exists with no bytes, and both must end the same
  // way.
  for (const std::string& path : {folder.path() + "/missing.cla", folder.file("empty.cla", "")}) {
    SCOPED_TRACE(path);
    // Filled again in each round, as the failed load of the round before has emptied the lists.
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
  // Taking away every write bit leaves a file that is there and readable but cannot be opened for
  // writing.
  fs::permissions(kept, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  two_actions();
  // Three ways to fail: a read-only file, a file in a folder that does not exist, and a path that
  // is itself a folder.
  for (const std::string& path : {kept, folder.path() + "/no folder/x.cla", folder.path()}) {
    SCOPED_TRACE(path);
    save_as(path);
    const auto shown = null_platform::message_boxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().prompt, "File Not Found.");
    EXPECT_EQ(shown.back().style, 22);
    EXPECT_EQ(shown.back().title, "Error");
  }
  // The recorded boxes add up over the rounds, so three means exactly one for each path.
  EXPECT_EQ(null_platform::message_boxes().size(), 3u);
  EXPECT_EQ(read_bytes(kept), "\"old\"\r\n\"-\"\r\n");
  // The folder listing also shows that no failed save left a partial or temporary file behind.
  EXPECT_EQ(folder.entries(), Entries{"kept.cla"});
  EXPECT_EQ(form.actions().texts().size(), 2u);
}

TEST_F(FilesTest, SaveReplacesAnExistingFileWithoutAsking) {
  // Longer than the new contents, so a save that overwrote without cutting the file would leave a
  // tail of x's.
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
  // Saving fills the shorter section with empty entries: two texts and the one code "1" give the
  // codes "1" and "", so entry n of each section belongs together again.
  EXPECT_EQ(read_bytes(path), "\"a\"\r\n\"b\"\r\n\"-\"\r\n\"1\"\r\n\"\"\r\n");
}

// One limit both ways: a file with too many entries in either list loads
// those before the first one too many and says so; a list longer than the
// limit is not saved, the old file kept.
TEST_F(FilesTest, TheMostEntriesALoadTakesAreTheMostASaveWrites) {
  const std::size_t most = action_list_file::kMostEntries;
  const Entries at_most(most, "t");
  Entries one_more = at_most;
  one_more.push_back("t");
  // The first pair has one text too many, the second one code too many.
  for (const auto& [texts, codes] :
       {std::pair{one_more, Entries{"c"}}, std::pair{Entries{"t"}, one_more}}) {
    SCOPED_TRACE(texts.size());
    const std::size_t shown_before = null_platform::message_boxes().size();
    // The "c" of the first pair never reaches the file. It only keeps codes.size() at 1, so that
    // this text is used as it is.
    std::string bytes = action_list_file::Format(texts, {});
    if (codes.size() > 1) {  // codes beyond the texts, as a hand-made file may hold
      bytes = "\"t\"\r\n\"-\"\r\n";
      for (const std::string& code : codes) bytes += "\"" + code + "\"\r\n";
    }
    load(folder.file("many.cla", bytes));
    ASSERT_EQ(null_platform::message_boxes().size(), shown_before + 1);
    EXPECT_EQ(null_platform::message_boxes().back().prompt, "File Not Found.");
    EXPECT_EQ(null_platform::message_boxes().back().style, 48);
    EXPECT_EQ(form.actions().text_count(), static_cast<int>(std::min(texts.size(), most)));
    // With too many texts the load stops before it reaches the separator, so no code is read. With
    // too many codes the single text stays and the codes are cut at the limit.
    EXPECT_EQ(form.actions().code_count(), codes.size() > 1 ? static_cast<int>(most) : 0);
    EXPECT_EQ(form.lstActions.ListCount(), form.actions().text_count());
  }

  const std::string kept = folder.file("kept.cla", kTwoActionsFile);
  // ShowList puts the oversized list in place directly, since a load would have cut it.
  form.ShowList(ActionList({.texts = one_more, .codes = {}}));
  save_as(kept);
  // Two boxes from the loads above and one from this refused save.
  ASSERT_EQ(null_platform::message_boxes().size(), 3u);
  EXPECT_EQ(null_platform::message_boxes().back().style, 22);
  EXPECT_EQ(read_bytes(kept), kTwoActionsFile);

  // Exactly the limit in both lists still saves, and the count of boxes stays at three.
  form.ShowList(ActionList({.texts = at_most, .codes = at_most}));
  save_as(kept);
  EXPECT_EQ(null_platform::message_boxes().size(), 3u);
  EXPECT_EQ(read_bytes(kept), action_list_file::Format(at_most, at_most));
}

}  // namespace
