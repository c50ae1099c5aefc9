// Reading the answer to "how many times" of Start Loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace repeat_count {

struct Answer {
  enum class Kind { Empty, Invalid, OutOfRange, Count } kind;
  std::int32_t count = 0;
};

// Blanks around the number, an optional sign and comma digit groups
// ("2,000,000,000") are accepted; an empty or all-blank answer, as after
// Cancel, is Empty; letters, a fraction or misplaced commas are Invalid; a
// whole number beyond the 32-bit signed range is OutOfRange.
Answer ReadRepeatCount(std::string_view answer);

// A count as the prompt writes one: "1,000", "-2,000,000,000".
std::string WriteCount(std::int64_t count);

}  // namespace repeat_count
