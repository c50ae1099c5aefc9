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
  // Even an empty list has its separator line.
  EXPECT_EQ(Format({}, {}), "\"-\"\r\n");
  EXPECT_EQ(Format({"< Left Click > at (120,45)"}, {"10-0120-0045-000"}),
            "\"< Left Click > at (120,45)\"\r\n\"-\"\r\n\"10-0120-0045-000\"\r\n");
  // As many codes as texts: missing ones empty, surplus ones dropped.
  EXPECT_EQ(Format({"a", "b"}, {"1"}), "\"a\"\r\n\"b\"\r\n\"-\"\r\n\"1\"\r\n\"\"\r\n");
  EXPECT_EQ(Format({"a"}, {"1", "2"}), "\"a\"\r\n\"-\"\r\n\"1\"\r\n");
}

// An entry is one line of the file, whatever line breaks reach the writer.
TEST(ActionListFormat, LineBreaksInAnEntryAreWrittenAsSpaces) {
  // Each break character becomes one space, so the CR LF pair leaves two. There are two texts and
  // one code, so the writer also adds an empty code.
  const std::string file = Format({"< Left Click > at (0,1\r\n2)", "a\nb"}, {"10-0000-1\r2-000"});
  EXPECT_EQ(
      file,
      "\"< Left Click > at (0,1  2)\"\r\n\"a b\"\r\n\"-\"\r\n\"10-0000-1 2-000\"\r\n\"\"\r\n");
  const auto lists = Parse(file);
  ASSERT_TRUE(lists);
  // A break that got through would split its entry and make these counts larger than 2.
  EXPECT_EQ(lists->texts.size(), 2u);
  EXPECT_EQ(lists->codes.size(), 2u);
}

// Entries are copied and tested eight bytes at a time: a line break at any
// place of an entry of any length is found, and the bytes beside CR and LF
// (or those with the high bit) are not taken for them.
TEST(ActionListFormat, ALineBreakAnywhereInAnEntryOfAnyLengthIsWrittenAsASpace) {
  for (std::size_t length = 1; length <= 25; ++length) {
    for (const char filler : {'x', '\x0c', '\x0e', '\x8a', '\x8d', '\xff'}) {
      const std::string plain(length, filler);
      EXPECT_EQ(Format({plain}, {}), "\"" + plain + "\"\r\n\"-\"\r\n\"\"\r\n");
      for (std::size_t at = 0; at < length; ++at) {
        for (const char line_break : {'\r', '\n'}) {
          SCOPED_TRACE(::testing::Message() << "length " << length << ", at " << at);
          std::string entry = plain;
          entry[at] = line_break;
          std::string written = plain;
          written[at] = ' ';
          EXPECT_EQ(Format({entry}, {}), "\"" + written + "\"\r\n\"-\"\r\n\"\"\r\n");
        }
      }
    }
  }
}

// However the file is cut into pieces, they join to the same bytes: lines
// that run on into the next piece, an entry longer than a piece, a line break
// on either side of a cut.
TEST(ActionListFormat, PiecesOfAnySizeJoinToTheWholeFile) {
  using action_list_file::Formatter;
  std::string long_entry(Formatter::kPieceSize + 100, 'l');
  long_entry[Formatter::kPieceSize - 2] = '\r';
  long_entry[Formatter::kPieceSize + 1] = '\n';
  Texts texts(3000, "< Left Click > at (120,45)");
  texts[1000] = long_entry;
  const Texts codes = {"10-0120-0045-000", "a\r\nb", ""};
  const std::string whole = Format(texts, codes);
  EXPECT_EQ(Formatter(texts, codes).size(), whole.size());
  for (const std::size_t room :
       {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{9}, std::size_t{4096}}) {
    SCOPED_TRACE(room);
    Formatter file(texts, codes);
    std::string joined;
    std::string piece(room, '\0');
    for (std::size_t filled; (filled = file.Fill(piece)) > 0;) {
      joined.append(piece, 0, filled);
      if (joined.size() < whole.size()) {
        ASSERT_EQ(filled, room) << "a piece short before the end";
      }
    }
    EXPECT_EQ(joined, whole);
  }
  Formatter file(texts, codes);
  std::string joined;
  for (std::string_view piece = file.Next(); !piece.empty(); piece = file.Next()) {
    ASSERT_LE(piece.size(), Formatter::kPieceSize);
    joined += piece;
  }
  EXPECT_EQ(joined, whole);
}

// The first line is an entry whatever it holds, so a "-" there is a text; the first "-" after it
// ends the texts, and further ones are skipped.
TEST(ActionListFormat, ReadsTheFilesOfTheEdgeCases) {
  struct Case {
    const char* name;
    // A std::string, because some inputs hold NUL bytes. Those rows pass the length themselves, as
    // a plain literal would end at its first NUL: a quote, a, NUL, b, a quote, CR and LF make 7.
    std::string bytes;
    Texts texts;
    Texts codes;
  };
  // Expected texts are UTF-8 whatever the input's encoding. The byte E9 becomes C3 A9, and the
  // UTF-16 pair D83D DDB1 becomes the one character F0 9F 96 B1. What cannot be decoded, such as
  // half a pair or a single byte at the end, becomes EF BF BD, the replacement character, and the
  // text around it is kept.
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
      // Quoted entries between commas are read one by one; any other line
      // holding quotes runs to its last quote, so quotes typed inside an
      // entry come back as saved.
      {"quoted entries between commas", "\"a\",\"b\"\r\n", {"a", "b"}, {}},
      {"blanks around the commas", " \"a\" ,\t\"b\" , \"\"\r\n\"-\"\r\n", {"a", "b", ""}, {}},
      {"commas inside quoted entries", "\"1,2\",\"3,4\"\r\n", {"1,2", "3,4"}, {}},
      {"quotes inside an entry", "\"say \"hi\", now\"\r\n", {"say \"hi\", now"}, {}},
      {"a quote typed between commas", "\"a\",\"b\"c\"\r\n", {"a\",\"b\"c"}, {}},
      {"an unquoted entry before quoted ones", "x,\"a\",\"b\"\r\n", {"x", "a\",\"b"}, {}},
      {"a trailing comma", "\"a\",\r\n\"b\"\r\n", {"a", "", "b"}, {}},
      // Saved alone, an entry holding quotes around a comma (typed into both
      // coordinate boxes) makes such a line too, and loads as two.
      {"typed quotes around the comma",
       "\"< Left Click > at (1\",\"2)\"\r\n",
       {"< Left Click > at (1", "2)"},
       {}},
      {"each line by itself", "\"a\",\"b\"\r\n\"c\"d\"\r\n", {"a", "b", "c\"d"}, {}},
      {"opening quote alone", "\"abc\r\n", {"abc"}, {}},
      {"LF line ends", "\"a\"\n\"-\"\n\"1\"\n", {"a"}, {"1"}},
      {"NUL bytes are kept", std::string("\"a\0b\"\r\n", 7), {std::string("a\0b", 3)}, {}},
      {"Windows-1252 text", "\"caf\xE9\"\r\n", {"caf\xC3\xA9"}, {}},
      {"a UTF-8 byte order mark",
       "\xEF\xBB\xBF\"< Left Click > at (120,45)\"\r\n\"-\"\r\n\"10\"\r\n",
       {"< Left Click > at (120,45)"},
       {"10"}},
      {"UTF-16, little endian",
       std::string("\xFF\xFE\"\0\xE4\0,\0\"\0\r\0\n\0-\0", 16),
       {"\xC3\xA4,"},
       {}},
      {"UTF-16, big endian, beyond the first plane",
       std::string("\xFE\xFF\0\"\xD8\x3D\xDD\xB1\0\"\0\r\0\n\0-\0\r\0\n\0x", 22),
       {"\xF0\x9F\x96\xB1"},
       {"x"}},
      {"UTF-16 with a lone surrogate and an odd last byte",
       std::string("\xFF\xFE\x00\xD8\x61\x00\x62", 7),
       {"\xEF\xBF\xBD"
        "a\xEF\xBF\xBD"},
       {}},
  };
  for (const Case& c : cases) {
    // Adds the row's name to a failure message, which would otherwise show just the line within
    // the loop.
    SCOPED_TRACE(c.name);
    const auto lists = Parse(c.bytes);
    // Ends the whole test at a row without a value, so the rows after it are not run.
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->texts, c.texts);
    EXPECT_EQ(lists->codes, c.codes);
  }
}

// A byte order mark is no content: with nothing behind it, the file is as empty as one of no
// bytes.
TEST(ActionListFormat, AnEmptyFileHoldsNoEntry) {
  EXPECT_FALSE(Parse(""));
  EXPECT_FALSE(Parse("\xEF\xBB\xBF"));
  EXPECT_FALSE(Parse("\xFF\xFE"));
}

TEST(ActionListFormat, AFileCutShortGivesTheEntriesOfItsWholeLines) {
  using action_list_file::Read;
  // The last line has no line end, so CutShort drops it as possibly incomplete; by default the
  // same line would be an entry. The separator before it still counts, which leaves the codes
  // empty.
  const auto lists = Parse("\"a\"\r\n\"b\"\r\n\"-\"\r\n\"10-00", Read::CutShort);
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->texts, (Texts{"a", "b"}));
  EXPECT_TRUE(lists->codes.empty());
  // The cut falls within the first line, so no whole line remains, and the result is the same as
  // for an empty file.
  EXPECT_FALSE(Parse("\"a", Read::CutShort));
}

TEST(ActionListFormat, WhatIsWrittenReadsBackEntryForEntry) {
  // The entries are chosen to strain the format: a quote right before a comma, characters outside
  // Windows-1252, and an empty entry at the end. The quote in (1",2) does not split its line,
  // because what follows the comma is not a quoted entry.
  const Texts texts = {"< Left Click > at (120,45)", "[ Pause Action ] for 005 seconds  at (7,8)",
                       "< Left Click > at (1\",2)",
                       "< Right Click > at (\xC3\xA4\xE2\x82\xAC,\xF0\x9F\x96\xB1)", ""};
  // As many codes as texts, since Format would pad or drop codes and the lists could not match.
  const Texts codes = {"10-0120-0045-000", "00-0007-0008-005", "10-001\"-0002-000",
                       "01-00\xC3\xA4\xE2\x82\xAC-000\xF0\x9F\x96\xB1-000", ""};
  const auto lists = Parse(Format(texts, codes));
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->texts, texts);
  EXPECT_EQ(lists->codes, codes);
}

}  // namespace
