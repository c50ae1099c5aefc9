// The answer to Start Loop's prompt: any text reads as Empty, Invalid,
// OutOfRange or a count, a count is exactly the number written, with or
// without groups, and an answer is Invalid only where it is outside the
// grammar of a count.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "clickloom/core/repeat_count.hpp"
#include "fuzz/fuzz_check.hpp"

namespace {

using repeat_count::Answer;
using repeat_count::ReadRepeatCount;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// "-1234567" as "-1,234,567".
std::string grouped(std::int32_t value) {
  std::string plain = std::to_string(value);
  const std::size_t first_digit = plain[0] == '-' ? 1 : 0;
  for (std::size_t i = plain.size(); i > first_digit + 3; i -= 3) plain.insert(i - 3, ",");
  return plain;
}

// What the answer says once blanks around it and the commas are taken out:
// the value of a plain decimal number, compared with the count read.
void check_count(std::string_view answer, std::int32_t count) {
  while (is_blank(answer.front())) answer.remove_prefix(1);
  while (is_blank(answer.back())) answer.remove_suffix(1);
  std::string plain;
  for (char c : answer) {
    if (c != ',') plain += c;
  }
  if (plain[0] == '+') plain.erase(0, 1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  fuzz::require(error == std::errc() && end == plain.data() + plain.size(),
                "a count is written in digits");
  fuzz::require(value == count, "a count is the number written");
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether the answer is in the grammar of a count, written apart from the
// reader and walked once from left to right, so that no length can make it
// fail: blanks, a sign or none, then digits either plain or as a group of
// one to three followed by groups of a comma and three, then blanks; and its
// value in the 32-bit range.
bool is_a_count(std::string_view answer) {
  std::size_t at = 0;
  const auto skip_blanks = [&] {
    while (at < answer.size() && is_blank(answer[at])) ++at;
  };
  skip_blanks();
  if (at < answer.size() && (answer[at] == '+' || answer[at] == '-')) ++at;
  const std::size_t first_digit = at;
  while (at < answer.size() && is_digit(answer[at])) ++at;
  const std::size_t leading_digits = at - first_digit;
  if (leading_digits == 0) return false;
  while (at < answer.size() && answer[at] == ',') {
    if (leading_digits > 3 || answer.size() - at < 4) return false;
    for (std::size_t i = 1; i <= 3; ++i) {
      if (!is_digit(answer[at + i])) return false;
    }
    at += 4;
  }
  skip_blanks();
  if (at != answer.size()) return false;

  std::string plain;
  for (char c : answer) {
    if (c != ' ' && c != '\t' && c != ',' && c != '+') plain += c;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  return error == std::errc() && end == plain.data() + plain.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const Answer read = ReadRepeatCount(answer);
  const bool all_blank = answer.find_first_not_of(" \t") == std::string_view::npos;
  fuzz::require((read.kind == Answer::Kind::Empty) == all_blank, "Empty is a blank answer");
  if (read.kind == Answer::Kind::Count) check_count(answer, read.count);
  if (!all_blank) {
    fuzz::require((read.kind == Answer::Kind::Count) == is_a_count(answer),
                  "an answer is refused exactly when it is outside the grammar of a count");
  }

  // Every 32-bit value, written either way, reads back as itself.
  if (size >= sizeof(std::int32_t)) {
    std::int32_t value;
    std::memcpy(&value, data, sizeof value);
    for (const std::string& written : {std::to_string(value), grouped(value)}) {
      const Answer back = ReadRepeatCount(" " + written + "\t");
      fuzz::require(back.kind == Answer::Kind::Count && back.count == value,
                    "a 32-bit value reads back");
    }
  }
  return 0;
}
