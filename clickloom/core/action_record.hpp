// One action of the list, held as two texts that travel together: the action
// code that playback reads back by fixed positions, and the action text that
// the user reads in the list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace action_record {

// The entries of the action drop-down, exactly as shown.
inline constexpr std::string_view kLeftClickEntry = "< Left Click >";
inline constexpr std::string_view kRightClickEntry = "< Right Click >";
inline constexpr std::string_view kPauseEntry = "[ Pause Action ]";
inline constexpr std::string_view kEndActionsEntry = "[ End Actions  ]";
inline constexpr std::string_view kSeparatorEntry = "-----------------------------------";

// The kind codes that stand first in an action code.
inline constexpr std::string_view kLeftClickCode = "10";
inline constexpr std::string_view kRightClickCode = "01";
inline constexpr std::string_view kPauseCode = "00";
inline constexpr std::string_view kEndActionsCode = "11";

// The kind code of a drop-down entry; empty for the separator or any other text.
std::string_view KindCodeOf(std::string_view entry);

// The coordinates that the X and Y boxes can hold as decimal text: their
// four characters are the width of the action code's X and Y fields.
inline constexpr std::int32_t kLowestBoxCoordinate = -999;
inline constexpr std::int32_t kHighestBoxCoordinate = 9999;
constexpr bool FitsCoordinateBox(std::int32_t coordinate) {
  return coordinate >= kLowestBoxCoordinate && coordinate <= kHighestBoxCoordinate;
}

// "-999 to 9999", for the messages that name the limit.
std::string BoxCoordinateRange();

struct ComposedAction {
  std::string code;
  std::string text;
};

// Builds both texts from what the user entered, as typed and padded, without
// checking anything. The pause answer counts for the pause entry alone.
ComposedAction ComposeAction(std::string_view entry, std::string_view x_box, std::string_view y_box,
                             std::string_view pause_answer);

struct DecodedAction {
  std::string kind;  // up to two characters
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int16_t seconds = 0;
};

// Reads a code back by field positions; never fails: a field that holds no
// number reads as 0.
DecodedAction DecodeAction(std::string_view code);

// The longest decimal number at the start of the text (optional sign, digits,
// at most one period as the decimal point whatever the locale); 0 if none.
double ReadNumber(std::string_view text);

}  // namespace action_record
