// The action list reader on any bytes, against a reference reading of the
// file's rules written apart from it, line by line: the marks that tell the
// encoding, lines of quoted entries between commas, any other quoted entry
// running to the last quote of its line, unquoted ones to a comma. What it
// loaded also saves and loads again as the same lists (the codes cut or
// filled to one per text, as saving does), where each entry saved alone
// loads back alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clickloom/core/action_list_file.hpp"
#include "clickloom/core/utf8_text.hpp"
#include "fuzz/fuzz_check.hpp"

namespace {

using Entries = std::vector<std::string>;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

void put_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  const int continuations = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
  static constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLead[continuations] | (cp >> (6 * continuations)));
  for (int k = continuations - 1; k >= 0; --k)
    out += static_cast<char>(0x80 | ((cp >> (6 * k)) & 0x3F));
}

// The text of a file: a UTF-8 mark dropped, UTF-16 by its mark decoded.
std::string reference_text(std::string_view bytes) {
  const auto starts = [&](const char* mark) {
    return bytes.substr(0, 2) == std::string_view(mark, 2);
  };
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
  if (!starts("\xFF\xFE") && !starts("\xFE\xFF")) return std::string(bytes);
  const bool big = starts("\xFE\xFF");
  std::vector<std::uint32_t> units;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(big ? a * 256u + b : b * 256u + a);
  }
  std::string text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint32_t u = units[i];
    const bool high = u >= 0xD800 && u < 0xDC00;
    const bool low = u >= 0xDC00 && u < 0xE000;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      put_utf8(text, 0x10000 + (u - 0xD800) * 0x400 + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      put_utf8(text, high || low ? 0xFFFD : u);
    }
  }
  if (bytes.size() % 2 != 0) put_utf8(text, 0xFFFD);
  return text;
}

// The quoted entries of a line made of nothing else and commas, or none.
bool comma_form(std::string_view line, Entries& entries) {
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i == line.size() || line[i] != '"') return false;
    const std::size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) return false;
    entries.emplace_back(line.substr(i + 1, close - i - 1));
    i = close + 1;
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i == line.size()) return true;
    if (line[i++] != ',') return false;
  }
}

// The entries of one line. `last` tells a line that ends the file without a
// line end: a comma at its very end starts no further entry there.
void read_line(std::string_view line, bool last, Entries& entries) {
  if (Entries listed; comma_form(line, listed)) {
    entries.insert(entries.end(), listed.begin(), listed.end());
    return;
  }
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && is_blank(line[i])) ++i;
    std::size_t end;
    if (i < line.size() && line[i] == '"') {
      const std::size_t close = line.rfind('"');
      end = close > i ? close : line.size();
      entries.emplace_back(line.substr(i + 1, end - i - 1));
    } else {
      end = std::min(line.find(',', i), line.size());
      entries.emplace_back(line.substr(i, end - i));
    }
    const std::size_t comma = line.find(',', end);
    if (comma == std::string_view::npos || (last && comma + 1 == line.size())) return;
    i = comma + 1;
  }
}

action_list_file::Lists reference_lists(std::string_view bytes) {
  const std::string text = reference_text(bytes);
  Entries entries;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const bool last = end == text.size();
    read_line(std::string_view(text).substr(start, end - start), last, entries);
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    start = end;
  }
  action_list_file::Lists lists;
  bool codes = false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string entry = utf8_text::FromExternal(entries[i]);
    if (i > 0 && entry == "-") {
      codes = true;
    } else {
      (codes ? lists.codes : lists.texts).push_back(std::move(entry));
    }
  }
  return lists;
}

// Whether an entry comes back alone from the line that saving writes for it.
// One that holds quotes around a comma ("1\",\"2" of typed coordinates) gives
// a line of quoted entries between commas, which loads as those entries.
bool loads_back_alone(const std::string& entry) {
  Entries entries;
  read_line("\"" + entry + "\"", false, entries);
  return entries.size() == 1 && entries[0] == entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto lists = action_list_file::Parse(bytes);
  const action_list_file::Lists expected = reference_lists(bytes);
  fuzz::require(lists.has_value() == !expected.texts.empty(), "a file holds an entry when read so");
  if (!lists) return 0;
  fuzz::require(lists->texts == expected.texts, "the texts are read by the file's rules");
  fuzz::require(lists->codes == expected.codes, "the codes are read by the file's rules");

  auto saved = *lists;
  saved.codes.resize(saved.texts.size());
  for (const Entries* list : {&saved.texts, &saved.codes}) {
    for (const std::string& entry : *list) {
      if (!loads_back_alone(entry)) return 0;
    }
  }
  const auto again = action_list_file::Parse(action_list_file::Format(lists->texts, lists->codes));
  fuzz::require(again.has_value(), "a saved list loads");
  fuzz::require(again->texts == saved.texts, "the texts load back as saved");
  fuzz::require(again->codes == saved.codes, "the codes load back as saved");
  return 0;
}
