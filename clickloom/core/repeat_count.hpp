// Reading the answer to "how many times" of Start Loop.
#pragma once

#include <cstdint>
#include <string_view>

namespace repeat_count {

struct Answer {
  enum class Kind { Empty, Invalid, Count } kind;
  std::int32_t count = 0;
};

// Blanks around the number, an optional sign and comma digit groups
// ("2,000,000,000") are accepted; an empty or all-blank answer, as after
// Cancel, is Empty; letters, a fraction or a number beyond the 32-bit signed
// range are Invalid.
Answer ReadRepeatCount(std::string_view answer);

}  // namespace repeat_count
