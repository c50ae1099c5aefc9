#include "clickloom/core/repeat_count.hpp"

#include <gtest/gtest.h>

namespace {

using repeat_count::Answer;
using repeat_count::ReadRepeatCount;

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

TEST(RepeatCount, RefusesWhatIsNotAWholeCount) {
  for (const char* text : {"abc", "3x", "1.5", "2147483648", "-2147483649", "99999999999999999999",
                           "1,00", "10,0000", ",100", "1,,000", "1 000", "+", "-", "+-3", "3,"}) {
    EXPECT_EQ(ReadRepeatCount(text).kind, Answer::Kind::Invalid) << text;
  }
}

}  // namespace
