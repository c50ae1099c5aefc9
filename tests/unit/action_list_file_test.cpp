#include "clickloom/core/action_list_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.hpp"

namespace {

using action_list_file::Format;
using action_list_file::Parse;
using Texts = std::vector<std::string>;

TEST(ActionListFormat, WritesQuotedLinesWithCrLfAndTheSeparator) {
  EXPECT_EQ(Format({}, {}), "\"-\"\r\n");
  EXPECT_EQ(Format({"< Left Click > at (120,45)"}, {"10-0120-0045-000"}),
            "\"< Left Click > at (120,45)\"\r\n\"-\"\r\n\"10-0120-0045-000\"\r\n");
  // As many codes as texts: missing ones empty, surplus ones dropped.
  EXPECT_EQ(Format({"a", "b"}, {"1"}), "\"a\"\r\n\"b\"\r\n\"-\"\r\n\"1\"\r\n\"\"\r\n");
  EXPECT_EQ(Format({"a"}, {"1", "2"}), "\"a\"\r\n\"-\"\r\n\"1\"\r\n");
}

TEST(ActionListFormat, ReadsTheFilesOfTheEdgeCases) {
  struct Case {
    const char* name;
    std::string bytes;
    Texts texts;
    Texts codes;
  };
  const Case cases[] = {
      {"only the separator", "\"-\"\r\n", {"-"}, {}},
      {"unquoted text splits at its comma",
       "< Left Click > at (120,45)\r\n-\r\n10-0120-0045-000\r\n",
       {"< Left Click > at (120", "45)"},
       {"10-0120-0045-000"}},
      {"uneven sections", "\"a\"\r\n\"b\"\r\n\"-\"\r\n\"1\"\r\n", {"a", "b"}, {"1"}},
      {"no separator", "\"a\"\r\n\"b\"\r\n", {"a", "b"}, {}},
      {"begins with the separator", "\"-\"\r\n\"x\"\r\n\"-\"\r\n\"1\"\r\n", {"-", "x"}, {"1"}},
      {"later separators add nothing",
       "\"a\"\r\n\"-\"\r\n\"-\"\r\n\"1\"\r\n\"-\"\r\n",
       {"a"},
       {"1"}},
      {"empty line is an empty entry", "\"a\"\r\n\r\n\"-\"\r\n", {"a", ""}, {}},
      {"last line without line end", "\"a\"\r\n\"-\"\r\n\"1\"", {"a"}, {"1"}},
      {"blanks before entries", "  \"a\"\r\n\t\"-\"\r\n  1\r\n", {"a"}, {"1"}},
      {"quoted entry then more on its line", "\"a\" junk,b\r\n", {"a", "b"}, {}},
      {"quotes inside an entry", "\"say \"hi\", now\"\r\n", {"say \"hi\", now"}, {}},
      {"opening quote alone", "\"abc\r\n", {"abc"}, {}},
      {"LF line ends", "\"a\"\n\"-\"\n\"1\"\n", {"a"}, {"1"}},
      {"NUL bytes are kept", std::string("\"a\0b\"\r\n", 7), {std::string("a\0b", 3)}, {}},
      {"Windows-1252 text", "\"caf\xE9\"\r\n", {"caf\xC3\xA9"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lists = Parse(c.bytes);
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->texts, c.texts);
    EXPECT_EQ(lists->codes, c.codes);
  }
}

TEST(ActionListFormat, AnEmptyFileHoldsNoEntry) { EXPECT_FALSE(Parse("")); }

TEST(ActionListFormat, WhatIsWrittenReadsBackEntryForEntry) {
  const Texts texts = {"< Left Click > at (120,45)", "[ Pause Action ] for 005 seconds  at (7,8)",
                       "< Left Click > at (1\",2)",
                       "< Right Click > at (\xC3\xA4\xE2\x82\xAC,\xF0\x9F\x96\xB1)", ""};
  const Texts codes = {"10-0120-0045-000", "00-0007-0008-005", "10-001\"-0002-000",
                       "01-00\xC3\xA4\xE2\x82\xAC-000\xF0\x9F\x96\xB1-000", ""};
  const auto lists = Parse(Format(texts, codes));
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->texts, texts);
  EXPECT_EQ(lists->codes, codes);
}

class ActionListStorage : public ::testing::Test {
 protected:
  tests::TempFolder folder;
};

TEST_F(ActionListStorage, ReplacesAFileWholeAndLeavesNothingBeside) {
  const std::string path = folder.file("list.cla", "old content that is longer");
  ASSERT_TRUE(action_list_file::WriteFileReplacing(path, "new"));
  EXPECT_EQ(tests::read_bytes(path), "new");
  EXPECT_EQ(folder.entries(), Texts{"list.cla"});
}

TEST_F(ActionListStorage, AFailedSaveLeavesTheTargetAsItWas) {
  const std::string read_only = folder.file("read-only.cla", "keep me");
  std::filesystem::permissions(read_only, std::filesystem::perms::owner_read);
  EXPECT_FALSE(action_list_file::WriteFileReplacing(read_only, "new"));
  EXPECT_EQ(tests::read_bytes(read_only), "keep me");

  EXPECT_FALSE(action_list_file::WriteFileReplacing(folder.path() + "/missing/x.cla", "new"));
  EXPECT_FALSE(action_list_file::WriteFileReplacing(folder.path(), "new"));
  EXPECT_FALSE(action_list_file::WriteFileReplacing("/dev/full", "new"));
  EXPECT_EQ(folder.entries(), Texts{"read-only.cla"});
}

TEST_F(ActionListStorage, ReadsWhatIsThereAndRefusesWhatIsNot) {
  EXPECT_EQ(action_list_file::ReadFile(folder.file("a.cla", "abc")), "abc");
  EXPECT_FALSE(action_list_file::ReadFile(folder.path() + "/missing.cla"));
  EXPECT_FALSE(action_list_file::ReadFile(folder.path()));
}

TEST_F(ActionListStorage, KeepsTheModeOfAReplacedFile) {
  const std::string path = folder.file("shared.cla", "old");
  namespace fs = std::filesystem;
  const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(path, mode);
  ASSERT_TRUE(action_list_file::WriteFileReplacing(path, "new"));
  EXPECT_EQ(fs::status(path).permissions(), mode);
}

}  // namespace
