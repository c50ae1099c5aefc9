/*
 * Checks how a typed answer is sorted into a count, an empty answer, an invalid one or one out of
 * range, and how a count is written with digit groups. The last test joins both directions by
 * reading back what was written.
 */
#include "clickloom/core/repeat_count.hpp"

#include <gtest/gtest.h>

namespace {

using repeat_count::Answer;
using repeat_count::ReadRepeatCount;

// Spaces around the number, a sign, leading zeros and digit groups are accepted. The lowest count
// is written as a subtraction because 2147483648 does not fit an int before the minus applies.
TEST(RepeatCount, ReadsWholeNumbersAsUsersWriteThem) {
  const std::pair<const char*, std::int32_t> cases[] = {{"3", 3},
                                                        {"  12  ", 12},
                                                        {"+5", 5},
                                                        {"-4", -4},
                                                        {"0", 0},
                                                        {"2,000,000,000", 2000000000},
                                                        {"2147483647", 2147483647},
                                                        {"2,147,483,647", 2147483647},
                                                        {"-2147483648", -2147483647 - 1},
                                                        {"1,000", 1000},
                                                        {"0007", 7}};
  for (const auto& [text, count] : cases) {
    const Answer answer = ReadRepeatCount(text);
    EXPECT_EQ(answer.kind, Answer::Kind::Count) << text;
    EXPECT_EQ(answer.count, count) << text;
  }
}

TEST(RepeatCount, EmptyAnswersAskForNothing) {
  for (const char* text : {"", "   ", "\t"}) {
    EXPECT_EQ(ReadRepeatCount(text).kind, Answer::Kind::Empty) << '"' << text << '"';
  }
}

// Once a comma is used, the first group has one to three digits and each later one exactly three:
// "1234,567" and "12,34" both break this.
TEST(RepeatCount, RefusesWhatIsNotAWholeCount) {
  for (const char* text : {"abc", "3x", "1.5", "1,00", "10,0000", ",100", "1,,000", "1 000", "+",
                           "-", "+-3", "3,", "1,23,456", "12,34", "1,2345", "1234,567"}) {
    EXPECT_EQ(ReadRepeatCount(text).kind, Answer::Kind::Invalid) << text;
  }
}

// The twenty-digit numbers exceed 64 bits too, yet must still be told apart from invalid text.
TEST(RepeatCount, WholeNumbersBeyondThe32BitRangeAreOutOfRange) {
  for (const char* text : {"2147483648", "2,147,483,648", "-2147483649", "3,000,000,000",
                           "99999999999999999999", "-99999999999999999999"}) {
    EXPECT_EQ(ReadRepeatCount(text).kind, Answer::Kind::OutOfRange) << text;
  }
}

// The sign is not counted as a digit: -1000 gets its comma after the 1.
TEST(RepeatCount, WritesCountsWithDigitGroupsAsThePromptDoes) {
  const std::pair<std::int64_t, const char*> cases[] = {{0, "0"},
                                                        {999, "999"},
                                                        {1000, "1,000"},
                                                        {-1000, "-1,000"},
                                                        {123456, "123,456"},
                                                        {2147483647, "2,147,483,647"},
                                                        {-2147483648LL, "-2,147,483,648"}};
  for (const auto& [count, text] : cases) {
    EXPECT_EQ(repeat_count::WriteCount(count), text);
    EXPECT_EQ(ReadRepeatCount(text).count, count) << text;  // and reads back
  }
}

}  // namespace
