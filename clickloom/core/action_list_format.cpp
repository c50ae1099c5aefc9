// The bytes of an action list file, both ways.
#include <algorithm>

#include "clickloom/core/action_list_file.hpp"
#include "clickloom/core/utf8_text.hpp"

namespace action_list_file {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The bytes that end an entry read without quotes: a comma or a line end.
constexpr std::string_view kSeparatorBytes = ",\r\n";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

void append_entry(std::string& out, std::string_view entry) {
  out += '"';
  out += entry;
  out += '"';
  out += kLineEnd;
}

}  // namespace

std::string Format(const std::vector<std::string>& texts, const std::vector<std::string>& codes) {
  std::string out;
  for (const std::string& text : texts) append_entry(out, text);
  append_entry(out, kSectionSeparator);
  for (std::size_t i = 0; i < texts.size(); ++i)
    append_entry(out, i < codes.size() ? codes[i] : "");
  return out;
}

std::optional<std::string> EntryReader::Next() {
  if (rest_.empty()) return std::nullopt;
  std::size_t pos = 0;
  while (pos < rest_.size() && is_blank(rest_[pos])) ++pos;

  // Each search stops at the first byte it needs, so a line of many entries
  // is read in one pass over it: only a quoted entry looks to its line end,
  // and no quote is left on the line after it.
  std::string_view entry;
  std::size_t after;  // where the separator (comma or line end) is looked for
  if (pos < rest_.size() && rest_[pos] == '"') {
    const std::size_t line_end = std::min(rest_.find_first_of(kLineEnd, pos), rest_.size());
    const std::size_t closing = rest_.substr(0, line_end).rfind('"');
    const std::size_t end = closing > pos ? closing : line_end;
    entry = rest_.substr(pos + 1, end - pos - 1);
    after = end;
  } else {
    after = std::min(rest_.find_first_of(kSeparatorBytes, pos), rest_.size());
    entry = rest_.substr(pos, after - pos);
  }

  // Pass over what is left of the entry up to a comma, which another entry
  // follows on the same line, or to the line end, which is consumed.
  std::size_t next = std::min(rest_.find_first_of(kSeparatorBytes, after), rest_.size());
  if (next < rest_.size() && rest_[next] == ',') {
    ++next;
  } else {
    if (next < rest_.size() && rest_[next] == '\r') ++next;
    if (next < rest_.size() && rest_[next] == '\n') ++next;
  }
  std::string result = utf8_text::FromExternal(entry);
  rest_.remove_prefix(next);
  return result;
}

std::optional<Lists> Parse(std::string_view bytes) {
  EntryReader reader(bytes);
  std::optional<std::string> first = reader.Next();
  if (!first) return std::nullopt;
  Lists lists;
  lists.texts.push_back(std::move(*first));
  bool in_codes = false;
  while (!reader.AtEnd()) {
    std::string entry = *reader.Next();
    if (entry == kSectionSeparator) {
      in_codes = true;
    } else {
      (in_codes ? lists.codes : lists.texts).push_back(std::move(entry));
    }
  }
  return lists;
}

}  // namespace action_list_file
