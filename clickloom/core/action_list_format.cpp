// The bytes of an action list file, both ways.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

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

namespace {

constexpr std::string_view kClosing = "\"\r\n";
// The bytes of a line beyond its entry: the two quotes and CR LF.
constexpr std::size_t kLineFrame = 1 + kClosing.size();
constexpr std::size_t kWord = sizeof(std::uint64_t);
constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kEveryHighBit = 0x8080808080808080;

bool is_line_break(char c) { return c == '\r' || c == '\n'; }

// Whether any of the word's bytes is `byte`: the test below is nonzero
// exactly when a byte of `x` is zero.
bool has_byte(std::uint64_t word, char byte) {
  const std::uint64_t x = word ^ (kEveryByte * static_cast<unsigned char>(byte));
  return ((x - kEveryByte) & ~x & kEveryHighBit) != 0;
}

void put_word(const char* from, char* to) {
  std::uint64_t word;
  std::memcpy(&word, from, kWord);
  if (has_byte(word, '\r') || has_byte(word, '\n')) {
    char bytes[kWord];
    std::memcpy(bytes, from, kWord);
    std::replace_if(std::begin(bytes), std::end(bytes), is_line_break, ' ');
    std::memcpy(to, bytes, kWord);
    return;
  }
  std::memcpy(to, &word, kWord);
}

// An entry is one line of the file: a line break in it is written as a
// space, so that the file loads back with as many entries. Eight bytes are
// copied and tested at a time, the last eight overlapping the ones before,
// with no library call: under Wine, mingw's memchr and memcpy are calls into
// Wine's C library, and one of each per entry was most of the formatting.
char* put_one_line(std::string_view entry, char* to) {
  const char* from = entry.data();
  const std::size_t size = entry.size();
  if (size < kWord) {
    for (char c : entry) *to++ = is_line_break(c) ? ' ' : c;
    return to;
  }
  for (std::size_t at = 0; at + kWord < size; at += kWord) put_word(from + at, to + at);
  put_word(from + size - kWord, to + size - kWord);
  return to + size;
}

}  // namespace

Formatter::Formatter(const std::vector<std::string>& texts, const std::vector<std::string>& codes)
    : texts_(texts),
      codes_(codes),
      size_((texts.size() * 2 + 1) * kLineFrame + kSectionSeparator.size()),
      lines_(texts.size() * 2 + 1) {
  for (const std::string& text : texts) size_ += text.size();
  for (std::size_t i = 0; i < texts.size() && i < codes.size(); ++i) size_ += codes[i].size();
}

std::string_view Formatter::entry_of_line(std::size_t line) const {
  if (line < texts_.size()) return texts_[line];
  if (line == texts_.size()) return kSectionSeparator;
  const std::size_t code = line - texts_.size() - 1;
  return code < codes_.size() ? std::string_view(codes_[code]) : std::string_view();
}

std::size_t Formatter::Fill(std::span<char> into) {
  char* to = into.data();
  char* const end = to + into.size();
  for (; line_ < lines_; ++line_, line_made_ = 0) {
    const std::string_view entry = entry_of_line(line_);
    const std::size_t line_size = entry.size() + kLineFrame;
    if (line_made_ == 0 && static_cast<std::size_t>(end - to) >= line_size) {
      *to++ = '"';
      to = put_one_line(entry, to);
      std::memcpy(to, kClosing.data(), kClosing.size());
      to += kClosing.size();
      continue;
    }
    // A line that the room left does not take whole: as much of it as fits,
    // the rest in the next piece.
    if (line_made_ == 0 && to < end) {
      *to++ = '"';
      line_made_ = 1;
    }
    if (line_made_ >= 1 && line_made_ <= entry.size()) {
      const std::size_t part =
          std::min(entry.size() - (line_made_ - 1), static_cast<std::size_t>(end - to));
      to = put_one_line(entry.substr(line_made_ - 1, part), to);
      line_made_ += part;
    }
    for (; line_made_ > entry.size() && line_made_ < line_size && to < end; ++line_made_) {
      *to++ = kClosing[line_made_ - entry.size() - 1];
    }
    if (line_made_ < line_size) break;
  }
  return static_cast<std::size_t>(to - into.data());
}

std::string_view Formatter::Next() {
  if (!piece_) piece_ = std::make_unique_for_overwrite<char[]>(kPieceSize);
  return {piece_.get(), Fill({piece_.get(), kPieceSize})};
}

std::string Format(const std::vector<std::string>& texts, const std::vector<std::string>& codes) {
  Formatter file(texts, codes);
  std::string whole(file.size(), '\0');
  file.Fill(whole);
  return whole;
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
