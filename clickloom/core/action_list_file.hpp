// The action list file: the action texts, a "-" line, then the action codes,
// each entry in double quotes on a line of its own ending in CR LF. Text is
// stored as UTF-8; a file whose entries are not UTF-8 is read as Windows-1252.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace action_list_file {

inline constexpr std::string_view kSectionSeparator = "-";
inline constexpr std::string_view kFilter =
    "Clickloom Action List (*.cla)|*.cla|All Files (*.*)|*.*";

// The bytes of a file: every text, the separator, then one code for each
// text (an empty entry where `codes` has none; codes beyond are dropped).
std::string Format(const std::vector<std::string>& texts, const std::vector<std::string>& codes);

// Reads the entries of a file one by one.
class EntryReader {
 public:
  explicit EntryReader(std::string_view bytes) : rest_(bytes) {}
  // True when no byte is left to read.
  bool AtEnd() const { return rest_.empty(); }
  // The next entry: blanks before it skipped; a quoted entry runs to the last
  // double quote of its line, so quotes inside it come back as saved, and the
  // rest of the line up to a comma is passed over; an unquoted entry runs to
  // the next comma or the line end. Empty when no byte is left.
  std::optional<std::string> Next();

 private:
  std::string_view rest_;
};

struct Lists {
  std::vector<std::string> texts;
  std::vector<std::string> codes;
};

// Splits a file's entries into the two lists: the first entry is always a
// text; the first "-" after it switches to the codes, and every "-" adds
// nothing. Empty when the file holds no entry at all.
std::optional<Lists> Parse(std::string_view bytes);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

// Writes a complete new file beside `path` and only then moves it into place,
// so a failed write leaves an existing file exactly as it was. A file that
// may not be written (no write permission, a folder, a missing folder) fails
// untouched. False on any failure.
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace action_list_file
