// The action list file: the action texts, a "-" line, then the action codes,
// each entry in double quotes on a line of its own ending in CR LF. Text is
// written as UTF-8 without a byte order mark; reading takes a UTF-8 or UTF-16
// file by its mark, and entries that are not UTF-8 as Windows-1252.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace action_list_file {

inline constexpr std::string_view kSectionSeparator = "-";
inline constexpr std::string_view kFilter =
    "Clickloom Action List (*.cla)|*.cla|All Files (*.*)|*.*";

// The most entries a list may hold in a file, texts and codes each: Load
// List takes no more, and Save List writes no more. Reading and parsing a
// million of each kept the window from answering for about a second on
// both builds (BENCHMARKS.md); half as many leave room for long entries
// within the file size limit.
inline constexpr std::size_t kMostEntries = 500'000;

// The bytes of a whole file, made piece by piece as they are written, so that
// a long list's file never stands whole in memory beside the list: the
// texts, the separator, then one code for each text (an empty entry where
// `codes` has none; codes beyond are not written). It reads the lists as it
// goes, so they stay as they are until the last piece is made.
class Formatter {
 public:
  // Small enough to stay in the processor's cache until it is written.
  static constexpr std::size_t kPieceSize = std::size_t{1} << 16;

  Formatter(const std::vector<std::string>& texts, const std::vector<std::string>& codes);
  std::size_t size() const { return size_; }  // of the whole file
  // The next bytes of the file, as many as `into` takes; fewer only at the end.
  std::size_t Fill(std::span<char> into);
  // The next piece of at most kPieceSize bytes, valid until the next call;
  // empty once the file is made.
  std::string_view Next();

 private:
  std::string_view entry_of_line(std::size_t line) const;
  const std::vector<std::string>& texts_;
  const std::vector<std::string>& codes_;
  std::size_t size_;
  std::size_t lines_;
  std::size_t line_ = 0;       // the line being made
  std::size_t line_made_ = 0;  // of its bytes, those already made
  std::unique_ptr<char[]> piece_;
};

// A whole file at once, as Formatter makes it.
std::string Format(const std::vector<std::string>& texts, const std::vector<std::string>& codes);

// A file's bytes as UTF-8 text: a UTF-8 byte order mark is passed over; a
// UTF-16 file (little or big endian, known by its mark) is converted.
class FileText {
 public:
  explicit FileText(std::string_view bytes);
  std::string_view text() const { return text_; }

 private:
  std::string converted_;
  std::string_view text_;
};

struct Lists {
  std::vector<std::string> texts;
  std::vector<std::string> codes;
  // The file held more than kMostEntries in a list: these are the entries
  // before the first one too many.
  bool too_many = false;
};

// How much of a file reached the reader.
enum class Read { Whole, CutShort };

// Splits a file's entries into the two lists: the first entry is always a
// text; the first "-" after it switches to the codes, and every "-" adds
// nothing. A file cut short by a read error gives the entries of its whole
// lines alone, and a file with too many entries those before the first one
// too many. Empty when the file holds no entry at all. How an entry is
// read: EntryReader in action_list_format.cpp.
std::optional<Lists> Parse(std::string_view bytes, Read read = Read::Whole);

}  // namespace action_list_file
