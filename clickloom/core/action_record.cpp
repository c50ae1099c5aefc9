/*
 * Turns an action entry and the text of its boxes into a code of dash-separated fields and a
 * readable line, and turns such a code back into numbers. Composing pads short fields with zeros
 * because decoding finds them by character position, not by the dashes, so the padding widths and
 * the decoder's offsets must change together. Decoding passes each numeric field through
 * ReadNumber and then round_to, which between them give a value for malformed or huge text too. No
 * state is kept between calls.
 */
#include "clickloom/core/action_record.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "clickloom/core/utf8_text.hpp"

namespace action_record {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kKinds = {{
    {kLeftClickEntry, kLeftClickCode},
    {kRightClickEntry, kRightClickCode},
    {kPauseEntry, kPauseCode},
    {kEndActionsEntry, kEndActionsCode},
}};

// Zeros in front by the text's length in characters: `padding[length]`.
std::string pad(std::string_view text, const std::array<std::string_view, 4>& padding) {
  const std::size_t length = utf8_text::Length(text);
  const std::string_view zeros = length < padding.size() ? padding[length] : "";
  return std::string(zeros) + std::string(text);
}

// "7" becomes "0007" and "340" becomes "0340"; an empty text stays empty, and one of four or more
// characters is left as it is.
constexpr std::array<std::string_view, 4> kCoordinatePadding = {"", "000", "00", "0"};
constexpr std::array<std::string_view, 4> kSecondsPadding = {"", "00", "0", ""};

// 2.5 gives 2 and 3.5 gives 4. The limits are tested before the cast because converting a double
// outside the integer's range is undefined, and ReadNumber can return infinity.
template <class Integer>
Integer round_to(double value) {
  // Ties go to the even neighbour in the default rounding mode.
  const double rounded = std::nearbyint(value);
  constexpr auto lowest = static_cast<double>(std::numeric_limits<Integer>::min());
  constexpr auto highest = static_cast<double>(std::numeric_limits<Integer>::max());
  if (rounded <= lowest) return std::numeric_limits<Integer>::min();
  if (rounded >= highest) return std::numeric_limits<Integer>::max();
  return static_cast<Integer>(rounded);
}

}  // namespace

// An entry outside the table gives an empty code, so the code composed from it starts with a dash.
std::string_view KindCodeOf(std::string_view entry) {
  for (const auto& [kind_entry, code] : kKinds) {
    if (kind_entry == entry) return code;
  }
  return {};
}

ComposedAction ComposeAction(std::string_view entry, std::string_view x_box, std::string_view y_box,
                             std::string_view pause_answer) {
  const std::string x_field = pad(x_box, kCoordinatePadding);
  const std::string y_field = pad(y_box, kCoordinatePadding);
  std::string seconds_field = "0";
  if (entry == kPauseEntry) seconds_field = pad(pause_answer, kSecondsPadding);
  // Reached by entries other than a pause; a pause answered "0" is already padded to "000". Both
  // therefore leave the seconds out of the text below.
  if (seconds_field == "0") seconds_field = "000";

  ComposedAction action;
  action.code =
      std::string(KindCodeOf(entry)) + "-" + x_field + "-" + y_field + "-" + seconds_field;
  action.text = std::string(entry);
  if (seconds_field != "000") action.text += " for " + seconds_field + " seconds ";
  action.text += " at (" + std::string(x_box) + "," + std::string(y_box) + ")";
  return action;
}

DecodedAction DecodeAction(std::string_view code) {
  const std::size_t length = utf8_text::Length(code);
  DecodedAction action;
  action.kind = std::string(utf8_text::Substr(code, 0, 2));
  action.x = round_to<std::int32_t>(ReadNumber(utf8_text::Substr(code, 3, 4)));
  action.y = round_to<std::int32_t>(ReadNumber(utf8_text::Substr(code, 8, 4)));
  // Counted back from the end, unlike x and y; a code of three characters or fewer is read from
  // its start.
  const std::size_t seconds_start = length > 3 ? length - 3 : 0;
  action.seconds = round_to<std::int16_t>(ReadNumber(utf8_text::Substr(code, seconds_start, 3)));
  return action;
}

// Reads the longest number at the start and ignores what follows: "12ab" gives 12, "1e5" gives 1,
// and text without a digit there gives 0.
double ReadNumber(std::string_view text) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  const std::size_t digits_start = pos;
  bool seen_period = false;
  bool seen_digit = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c >= '0' && c <= '9') {
      seen_digit = true;
    } else if (c == '.' && !seen_period) {
      seen_period = true;
    } else {
      break;
    }
  }
  if (!seen_digit) return 0;
  // "5." and ".5" are numbers too; from_chars wants a digit on both sides.
  std::string number = "0" + std::string(text.substr(digits_start, pos - digits_start)) + "0";
  // Without a period the added 0 would multiply the value by ten: "25" became "0250" and goes back
  // to "025".
  if (number.find('.') == std::string::npos) number.pop_back();
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                      std::chars_format::fixed);
  // from_chars leaves the value untouched in this case, so it has to be set here.
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond every double: too large when a digit before the period is not
    // 0, else too small to tell from 0.
    const std::string_view whole = std::string_view(number).substr(0, number.find('.'));
    const bool huge = whole.find_first_not_of('0') != std::string_view::npos;
    value = huge ? std::numeric_limits<double>::infinity() : 0;
  }
  return negative ? -value : value;
}

}  // namespace action_record

std::string action_record::BoxCoordinateRange() {
  return std::to_string(kLowestBoxCoordinate) + " to " + std::to_string(kHighestBoxCoordinate);
}
