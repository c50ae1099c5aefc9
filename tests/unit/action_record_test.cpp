/*
 * Checks how a user's entry becomes a code and a display text, and how the code alone is decoded
 * again. A code holds a two-character kind, x and y padded with zeros to four characters and
 * seconds padded to three, with dashes between. Decoding cuts by position, not at the dashes, and
 * takes the seconds from the last three characters, so a field that is too short or too long
 * shifts or cuts what is read. The numbers go through the reading and rounding rules that the
 * later tests pin down one by one.
 */
#include "clickloom/core/action_record.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using action_record::ComposeAction;
using action_record::DecodeAction;
using action_record::ReadNumber;

// One entry with its expected results. The numbers are what decoding the code gives, which can
// differ from the boxes: an empty x box with y 123 makes "10--0123-000", whose x field reads
// "-012", so x is -12 and y is 0. A pause of 1234 keeps its four digits in the code but decodes to
// 234.
struct Row {
  const char* entry;
  const char* x_box;
  const char* y_box;
  const char* pause_answer;
  const char* code;
  const char* text;
  int x, y, seconds;
};

// What the user entered, the two texts it makes, and what decoding gives back.
const Row kRows[] = {
    {"< Left Click >", "120", "45", "", "10-0120-0045-000", "< Left Click > at (120,45)", 120, 45,
     0},
    {"< Right Click >", "1024", "768", "", "01-1024-0768-000", "< Right Click > at (1024,768)",
     1024, 768, 0},
    {"< Left Click >", "0", "0", "", "10-0000-0000-000", "< Left Click > at (0,0)", 0, 0, 0},
    {"[ Pause Action ]", "7", "8", "5", "00-0007-0008-005",
     "[ Pause Action ] for 005 seconds  at (7,8)", 7, 8, 5},
    {"[ Pause Action ]", "0", "0", "0", "00-0000-0000-000", "[ Pause Action ] at (0,0)", 0, 0, 0},
    {"[ Pause Action ]", "0", "0", "00", "00-0000-0000-000", "[ Pause Action ] at (0,0)", 0, 0, 0},
    {"[ Pause Action ]", "0", "0", "000", "00-0000-0000-000", "[ Pause Action ] at (0,0)", 0, 0, 0},
    {"[ Pause Action ]", "0", "0", "2.5", "00-0000-0000-2.5",
     "[ Pause Action ] for 2.5 seconds  at (0,0)", 0, 0, 2},
    {"[ Pause Action ]", "0", "0", "3.5", "00-0000-0000-3.5",
     "[ Pause Action ] for 3.5 seconds  at (0,0)", 0, 0, 4},
    {"[ Pause Action ]", "0", "0", ".5", "00-0000-0000-0.5",
     "[ Pause Action ] for 0.5 seconds  at (0,0)", 0, 0, 0},
    {"[ Pause Action ]", "0", "0", "1234", "00-0000-0000-1234",
     "[ Pause Action ] for 1234 seconds  at (0,0)", 0, 0, 234},
    {"[ Pause Action ]", "0", "0", "", "00-0000-0000-", "[ Pause Action ] for  seconds  at (0,0)",
     0, 0, 0},
    {"[ Pause Action ]", "7", "8", "abc", "00-0007-0008-abc",
     "[ Pause Action ] for abc seconds  at (7,8)", 7, 8, 0},
    {"[ End Actions  ]", "0", "0", "", "11-0000-0000-000", "[ End Actions  ] at (0,0)", 0, 0, 0},
    {"< Left Click >", "", "123", "", "10--0123-000", "< Left Click > at (,123)", -12, 0, 0},
    {"< Left Click >", "", "", "", "10---000", "< Left Click > at (,)", 0, 0, 0},
    {"< Left Click >", "-5", "-500", "", "10-00-5--500-000", "< Left Click > at (-5,-500)", 0, -500,
     0},
    {"< Left Click >", "1.5", "12ab", "", "10-01.5-12ab-000", "< Left Click > at (1.5,12ab)", 2, 12,
     0},
    {"< Left Click >", "3.5", "0.5", "", "10-03.5-00.5-000", "< Left Click > at (3.5,0.5)", 4, 0,
     0},
};

TEST(ActionRecord, ComposesAndDecodesEveryRowOfTheTable) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.code);
    const auto action = ComposeAction(row.entry, row.x_box, row.y_box, row.pause_answer);
    EXPECT_EQ(action.code, row.code);
    EXPECT_EQ(action.text, row.text);
    const auto decoded = DecodeAction(action.code);
    // The kind has no column of its own, as it is the first two characters of the code.
    EXPECT_EQ(decoded.kind, std::string(row.code).substr(0, 2));
    EXPECT_EQ(decoded.x, row.x);
    EXPECT_EQ(decoded.y, row.y);
    EXPECT_EQ(decoded.seconds, row.seconds);
  }
}

// The same answer "5" would give a pause the ending 005; other entries keep 000.
TEST(ActionRecord, PauseAnswerCountsForThePauseEntryAlone) {
  EXPECT_EQ(ComposeAction("< Left Click >", "1", "2", "5").code, "10-0001-0002-000");
  EXPECT_EQ(ComposeAction("[ End Actions  ]", "1", "2", "5").code, "11-0001-0002-000");
}

// The letter is two bytes but one character, so three zeros pad it to four. A cut at byte 8 would
// start on the dash and read y as -4 instead of 45.
TEST(ActionRecord, FieldsAreMeasuredInCharactersNotBytes) {
  const auto action = ComposeAction("< Left Click >", "\xC3\xA4", "45", "");  // "ä"
  EXPECT_EQ(action.code, "10-000\xC3\xA4-0045-000");
  EXPECT_EQ(DecodeAction(action.code).y, 45);
}

TEST(ActionRecord, ShortAndUnknownCodesDecodeWithoutFailing) {
  EXPECT_EQ(DecodeAction("").kind, "");
  EXPECT_EQ(DecodeAction("1").kind, "1");
  EXPECT_EQ(DecodeAction("1").seconds, 1);  // the whole code is its last three characters
  // A display text in place of a code: the x field falls on "eft ", which has no number and reads
  // as 0.
  const auto display_text = DecodeAction("< Left Click > at (120,45)");
  EXPECT_EQ(display_text.kind, "< ");
  EXPECT_EQ(display_text.x, 0);
  EXPECT_EQ(DecodeAction("99-0001-0002-003").kind, "99");
}

// A tie goes to the even neighbour, so 1.5 and 2.5 both give 2; 0.51 is no tie and goes up. The
// fields have at most four characters, so they fit the x field whole.
TEST(ActionRecord, RoundsHalfToEven) {
  const std::pair<const char*, int> cases[] = {{"0.5", 0},  {"1.5", 2},   {"2.5", 2}, {"3.5", 4},
                                               {"-0.5", 0}, {"-1.5", -2}, {"0.51", 1}};
  for (const auto& [field, expected] : cases) {
    EXPECT_EQ(DecodeAction(std::string("10-") + field).x, expected) << field;
  }
}

// A sign, digits and one point count, and reading stops at the first character that does not fit:
// "1.5.3" gives 1.5 and "1e3" gives 1. Leading spaces are not skipped, so " 5" gives 0.
TEST(ReadNumber, ReadsTheLongestDecimalAtTheStart) {
  const std::pair<const char*, double> cases[] = {
      {"", 0},     {"abc", 0}, {"12ab", 12}, {"-12", -12}, {"+7", 7},      {"1.5.3", 1.5},
      {".5", 0.5}, {"5.", 5},  {"--5", 0},   {"-", 0},     {".", 0},       {"1,5", 1},
      {" 5", 0},   {"1e3", 1}, {"0x10", 0},  {"007", 7},   {"-.25", -0.25}};
  for (const auto& [text, expected] : cases) EXPECT_DOUBLE_EQ(ReadNumber(text), expected) << text;
}

// Found by fuzzing: a number too long for a double read as 0.
TEST(ReadNumber, ANumberBeyondEveryDoubleReadsAsAnInfinityOfItsSign) {
  const std::string nines(400, '9');
  EXPECT_EQ(ReadNumber(nines), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ReadNumber("-" + nines + "x"), -std::numeric_limits<double>::infinity());
  // Out of range at the other end: the value is 1e-401, below the smallest double, and must read
  // as 0 and not as an infinity.
  EXPECT_EQ(ReadNumber("0." + std::string(400, '0') + "1"), 0);
}

}  // namespace
