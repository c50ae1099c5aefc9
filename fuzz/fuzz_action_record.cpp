// Action codes on any text. The whole input is decoded as a code and read as
// a number, which must agree with the C library's reading of the same prefix;
// split into lines it is what the user entered (entry, X box, Y box, pause
// answer), composed into both texts and decoded back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "clickloom/core/action_record.hpp"
#include "clickloom/core/utf8_text.hpp"
#include "fuzz/fuzz_check.hpp"

namespace {

using namespace action_record;

bool is_digits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The characters a decimal number may hold, from the start: strtod stops
// within them where ReadNumber should, at a second sign or period, and
// reads a number beyond the range of a double as an infinity.
double c_library_reading(std::string_view text) {
  const std::string prefix(text.substr(0, text.find_first_not_of("+-.0123456789")));
  return std::strtod(prefix.c_str(), nullptr);
}

void check_reading(std::string_view text) {
  fuzz::require(ReadNumber(text) == c_library_reading(text),
                "a number reads as the C library reads it");
}

void check_decoding(std::string_view code) {
  const DecodedAction action = DecodeAction(code);
  fuzz::require(code.starts_with(action.kind), "the kind code is the code's start");
  fuzz::require(utf8_text::Length(action.kind) <= 2, "the kind code has two characters at most");
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  lines.push_back(text);
  return lines;
}

void check_composing(std::string_view entry, std::string_view x, std::string_view y,
                     std::string_view pause) {
  const ComposedAction action = ComposeAction(entry, x, y, pause);
  const std::string kind(KindCodeOf(entry));
  fuzz::require(action.code.starts_with(kind + "-"), "a code starts with its kind code");
  fuzz::require(action.text.starts_with(entry), "a text starts with its entry");
  const std::string place = " at (" + std::string(x) + "," + std::string(y) + ")";
  fuzz::require(action.text.ends_with(place), "a text ends with the coordinates as typed");
  check_decoding(action.code);

  // Whole numbers typed in full-width fields come back as typed.
  const auto fits = [](std::string_view box, std::size_t width) {
    return !box.empty() && box.size() <= width && is_digits(box);
  };
  const bool pause_fits = entry != kPauseEntry || fits(pause, 3);
  if (kind.empty() || !fits(x, 4) || !fits(y, 4) || !pause_fits) return;
  const DecodedAction back = DecodeAction(action.code);
  fuzz::require(back.kind == kind, "the kind decodes back");
  fuzz::require(back.x == std::stoi(std::string(x)), "X decodes back");
  fuzz::require(back.y == std::stoi(std::string(y)), "Y decodes back");
  const int seconds = entry == kPauseEntry ? std::stoi(std::string(pause)) : 0;
  fuzz::require(back.seconds == seconds, "the seconds decode back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check_reading(input);
  check_decoding(input);
  const std::vector<std::string_view> fields = lines_of(input);
  if (fields.size() == 4) check_composing(fields[0], fields[1], fields[2], fields[3]);
  return 0;
}
