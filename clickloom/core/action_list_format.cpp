// The bytes of an action list file, both ways.
#include <algorithm>

#include "clickloom/core/action_list_file.hpp"
#include "clickloom/core/utf8_text.hpp"

namespace action_list_file {
namespace {

constexpr std::string_view kLineEnds = "\r\n";
// The bytes that end an entry read without quotes: a comma or a line end.
constexpr std::string_view kSeparatorBytes = ",\r\n";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::size_t skip_blanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  return pos;
}

// Reads the entries of a file's text one by one.
class EntryReader {
 public:
  explicit EntryReader(std::string_view text) : rest_(text) {}
  // True when no byte is left to read.
  bool AtEnd() const { return rest_.empty(); }
  // The next entry, blanks before it skipped. A line of nothing but quoted
  // entries between commas ("a", "b") gives those entries. On any other
  // line a quoted entry runs to the last double quote of its line, so quotes
  // inside it come back as saved, and the rest of the line up to a comma is
  // passed over. An unquoted entry runs to the next comma or the line end.
  // Empty when no byte is left.
  std::optional<std::string> Next();

 private:
  // Whether the line that starts here holds only quoted entries and commas.
  static bool is_comma_form(std::string_view line);
  std::string_view rest_;
  bool at_line_start_ = true;
  std::size_t line_end_ = 0;  // where the current line ends in `rest_`
  bool comma_form_line_ = false;
};

}  // namespace

std::string Format(const std::vector<std::string>& texts, const std::vector<std::string>& codes) {
  constexpr std::size_t kQuotesAndLineEnd = 4;
  std::size_t size = (texts.size() * 2 + 1) * kQuotesAndLineEnd + kSectionSeparator.size();
  for (const std::string& text : texts) size += text.size();
  for (std::size_t i = 0; i < texts.size() && i < codes.size(); ++i) size += codes[i].size();
  std::string out;
  out.reserve(size);
  const auto write_entry = [&out](std::string_view entry) {
    out += '"';
    const std::size_t start = out.size();
    out += entry;
    // An entry is one line of the file: a line break in it is written as a
    // space, so that the file loads back with as many entries. Most entries
    // have none, which two searches for one byte (memchr) find far faster
    // than a test of each byte (with mingw, a lookup in kLineEnds is a
    // library call per byte).
    if (entry.find('\r') != std::string_view::npos || entry.find('\n') != std::string_view::npos) {
      std::replace_if(
          out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
          [](char c) { return c == '\r' || c == '\n'; }, ' ');
    }
    out += "\"\r\n";
  };
  for (const std::string& text : texts) write_entry(text);
  write_entry(kSectionSeparator);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    write_entry(i < codes.size() ? std::string_view(codes[i]) : std::string_view());
  }
  return out;
}

FileText::FileText(std::string_view bytes) : text_(bytes) {
  if (bytes.starts_with(kUtf8Mark)) {
    text_.remove_prefix(kUtf8Mark.size());
  } else if (bytes.starts_with(kUtf16LittleEndianMark) || bytes.starts_with(kUtf16BigEndianMark)) {
    const auto order = bytes.starts_with(kUtf16BigEndianMark) ? utf8_text::ByteOrder::BigEndian
                                                              : utf8_text::ByteOrder::LittleEndian;
    converted_ = utf8_text::FromUtf16(bytes.substr(kUtf16LittleEndianMark.size()), order);
    text_ = converted_;
  }
}

namespace {

bool EntryReader::is_comma_form(std::string_view line) {
  for (std::size_t pos = skip_blanks(line, 0);; pos = skip_blanks(line, pos + 1)) {
    if (pos >= line.size() || line[pos] != '"') return false;
    const std::size_t closing = line.find('"', pos + 1);
    if (closing == std::string_view::npos) return false;
    pos = skip_blanks(line, closing + 1);
    if (pos == line.size()) return true;
    if (line[pos] != ',') return false;
  }
}

std::optional<std::string> EntryReader::Next() {
  if (rest_.empty()) return std::nullopt;
  if (at_line_start_) {
    line_end_ = std::min(rest_.find_first_of(kLineEnds), rest_.size());
    comma_form_line_ = is_comma_form(rest_.substr(0, line_end_));
  }
  const std::size_t pos = skip_blanks(rest_, 0);

  // Each search stops at the first byte it needs, so a line of many entries
  // is read in one pass over it.
  std::string_view entry;
  std::size_t after;  // where the separator (comma or line end) is looked for
  if (pos < rest_.size() && rest_[pos] == '"') {
    const std::string_view line = rest_.substr(0, line_end_);
    const std::size_t closing = comma_form_line_ ? line.find('"', pos + 1) : line.rfind('"');
    const std::size_t end =
        closing > pos && closing != std::string_view::npos ? closing : line_end_;
    entry = rest_.substr(pos + 1, end - pos - 1);
    after = end;
  } else {
    after = std::min(rest_.find_first_of(kSeparatorBytes, pos), rest_.size());
    entry = rest_.substr(pos, after - pos);
  }

  // Pass over what is left of the entry up to a comma, which another entry
  // follows on the same line, or to the line end, which is consumed.
  std::size_t next = std::min(rest_.find_first_of(kSeparatorBytes, after), rest_.size());
  at_line_start_ = next == rest_.size() || rest_[next] != ',';
  if (!at_line_start_) {
    ++next;
  } else {
    if (next < rest_.size() && rest_[next] == '\r') ++next;
    if (next < rest_.size() && rest_[next] == '\n') ++next;
  }
  std::string result = utf8_text::FromExternal(entry);
  rest_.remove_prefix(next);
  line_end_ -= std::min(line_end_, next);
  return result;
}

}  // namespace

std::optional<Lists> Parse(std::string_view bytes, Read read) {
  const FileText file(bytes);
  std::string_view text = file.text();
  // Of a file cut short, only its whole lines are taken.
  if (read == Read::CutShort) text = text.substr(0, text.find_last_of(kLineEnds) + 1);
  EntryReader reader(text);
  std::optional<std::string> first = reader.Next();
  if (!first) return std::nullopt;
  Lists lists;
  lists.texts.push_back(std::move(*first));
  bool in_codes = false;
  while (!reader.AtEnd()) {
    std::string entry = *reader.Next();
    if (entry == kSectionSeparator) {
      in_codes = true;
      continue;
    }
    std::vector<std::string>& list = in_codes ? lists.codes : lists.texts;
    if (list.size() == kMostEntries) {
      lists.too_many = true;
      break;
    }
    list.push_back(std::move(entry));
  }
  return lists;
}

}  // namespace action_list_file
