// Ten thousand clicks on one window: resident memory stays where it was.
#include <unistd.h>

#include <fstream>

#include "tests/faults/fault_fixture.hpp"

namespace faults {
namespace {

std::size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size_pages = 0;
  std::size_t resident_pages = 0;
  statm >> size_pages >> resident_pages;
  return resident_pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
    __has_feature(address_sanitizer);
#else
    false;
#endif

using SoakTest = FaultTest;

TEST_F(SoakTest, TenThousandClicksLeaveResidentMemoryAsItWas) {
  for (int x = 0; x < 100; ++x) add_action("< Left Click >", std::to_string(x), "1");
  // Rounds of a thousand clicks; the headless desktop's own logs go between
  // rounds, so that only the program's memory is measured.
  const auto play_round = [this] {
    null_platform::reset();
    start_loop("10");
    EXPECT_EQ(buttons().size(), 2000u);
  };
  play_round();  // lets the allocator reach its working size first
  const std::size_t before = resident_bytes();
  for (int round = 0; round < 10; ++round) play_round();
  const std::size_t after = resident_bytes();

  // A leak of 100 bytes a click would show as 1 MB.
  if (kSanitized) GTEST_SKIP() << "freed memory is held back here; LeakSanitizer checks instead";
  EXPECT_LT(after, before + (1u << 20)) << before << " bytes before, " << after << " after";
}

}  // namespace
}  // namespace faults
