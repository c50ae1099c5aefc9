/*
 * Reads a typed whole number into an Answer and writes a count with commas. ReadRepeatCount trims
 * blanks, takes off one sign, lets digits_of check and drop the commas, then checks the range
 * digit by digit. Zero and negative numbers are counts here, so callers set their own lower limit.
 */
#include "clickloom/core/repeat_count.hpp"

#include <cstdint>
#include <limits>
#include <string>

namespace repeat_count {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// The digits of "1234" or of "1,234,567" (groups of three after the first), or
// empty when the text is neither.
std::string digits_of(std::string_view text) {
  const bool grouped = text.find(',') != std::string_view::npos;
  std::string digits;
  std::size_t group_length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (is_digit(c)) {
      digits += c;
      ++group_length;
      // The two sizes are equal only within the first group, which may hold three digits at most:
      // "1234,567" fails at the 4.
      if (grouped && digits.size() == group_length && group_length > 3) return {};
    } else if (c == ',' && group_length > 0 &&
               (digits.size() == group_length || group_length == 3)) {
      group_length = 0;
    } else {
      return {};
    }
  }
  // No comma follows the last group to check its length, so "1,23" and "1," fail here.
  if (grouped && group_length != 3) return {};
  return digits;
}

}  // namespace

Answer ReadRepeatCount(std::string_view answer) {
  std::string_view text = trim(answer);
  if (text.empty()) return {Answer::Kind::Empty};
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::string digits = digits_of(text);
  if (digits.empty()) return {Answer::Kind::Invalid};

  // Accumulate as a negative number, which reaches the signed minimum too.
  std::int64_t value = 0;
  for (char digit : digits) {
    value = value * 10 - (digit - '0');
    // Checked after each digit, so that the 64-bit value cannot overflow however long the text is.
    if (value < std::numeric_limits<std::int32_t>::min()) return {Answer::Kind::OutOfRange};
  }
  if (!negative) {
    value = -value;
    // Only 2147483648 gets this far, since its negative is the signed minimum.
    if (value > std::numeric_limits<std::int32_t>::max()) return {Answer::Kind::OutOfRange};
  }
  return {Answer::Kind::Count, static_cast<std::int32_t>(value)};
}

std::string WriteCount(std::int64_t count) {
  std::string text = std::to_string(count);
  const std::size_t first_digit = count < 0 ? 1 : 0;
  // Works from the right, so 1234567 gets its commas at 4 and then 1; the limit keeps one from
  // following the sign.
  for (std::size_t end = text.size(); end > first_digit + 3; end -= 3) text.insert(end - 3, ",");
  return text;
}

}  // namespace repeat_count
