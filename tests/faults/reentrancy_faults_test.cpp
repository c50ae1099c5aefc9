// Handlers that run inside a playback's waits, many at a time: nested Start
// Loops, the list replaced or emptied under a long pass, Exit deep inside.
#include "platform/desktop.hpp"
#include "tests/faults/fault_fixture.hpp"

namespace faults {
namespace {

using Kind = null_platform::MouseCall::Kind;

std::vector<std::int32_t> moved_to() {
  std::vector<std::int32_t> xs;
  for (const auto& call : null_platform::mouse_log()) {
    if (call.kind == Kind::Move) xs.push_back(call.x);
  }
  return xs;
}

class ReentrancyTest : public FaultTest {
 protected:
  // Start Loop once, and again from within each settle, `depth` deep.
  void nest_start_loops(int depth) {
    if (depth == 0) return;
    null_platform::after(0.1, [this, depth] { nest_start_loops(depth - 1); });
    start_loop("1");
  }
  // The list of `count` left clicks at x = 0, 1, 2, ...
  void clicks(int count) {
    for (int x = 0; x < count; ++x) add_action("< Left Click >", std::to_string(x), "1");
  }
};

TEST_F(ReentrancyTest, HundredNestedStartLoopsEachFinishTheirClick) {
  clicks(1);
  nest_start_loops(100);
  const auto& log = null_platform::mouse_log();
  ASSERT_EQ(log.size(), 300u);
  // A hundred moves 0.1 s apart, each settle cut into by the next playback;
  // then, from the innermost out, every click's press and release.
  for (std::size_t i = 0; i < 100; ++i) {
    EXPECT_EQ(log[i].kind, Kind::Move);
    EXPECT_NEAR(log[i].time - start, 0.1 * static_cast<double>(i), 0.01);
  }
  for (std::size_t i = 100; i < 300; i += 2) {
    EXPECT_EQ(log[i].flags, desktop::MOUSEEVENTF_LEFTDOWN);
    EXPECT_EQ(log[i + 1].flags, desktop::MOUSEEVENTF_LEFTUP);
    EXPECT_NEAR(log[i].time - start, 10.1, 0.01);  // never before the innermost settle ends
  }
  EXPECT_EQ(null_platform::dialogs().size(), 100u);
  EXPECT_TRUE(null_platform::message_boxes().empty());
  EXPECT_EQ(lists().codes, Entries{"10-0000-0001-000"});
}

TEST_F(ReentrancyTest, LoadListUnderALongPassReplacesWhatItPlays) {
  clicks(1000);
  const std::string replacement =
      folder.file("replacement.cla",
                  "\"a\"\r\n\"b\"\r\n\"-\"\r\n\"10-7001-0001-000\"\r\n\"10-7002-0001-000\"\r\n"
                  "\"10-7003-0001-000\"\r\n");
  // In the settle of the eleventh click of pass one, a good file; in the
  // settle of the second click of pass two, a missing one.
  null_platform::after(10 * 0.2 + 0.1, [&] {
    load(replacement);
    null_platform::after(0.4, [&] { load(folder.path() + "/missing.cla"); });
  });
  start_loop("5");
  std::vector<std::int32_t> expected;
  for (std::int32_t x = 0; x <= 10; ++x) expected.push_back(x);
  expected.insert(expected.end(), {7001, 7002});
  EXPECT_EQ(moved_to(), expected);
  EXPECT_EQ(lists(), Lists{});
  expect_file_not_found(kLoadStyle);
}

TEST_F(ReentrancyTest, ClearListUnderALongPassEndsThePlayback) {
  clicks(1000);
  null_platform::after(5 * 0.2 + 0.1, [this] { form.cmdClearList.Click(); });
  start_loop("2,000,000,000");
  EXPECT_EQ(moved_to(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(buttons().size(), 12u);
  EXPECT_EQ(lists(), Lists{});
}

TEST_F(ReentrancyTest, ExitInASettleDeepInNestedPlaybacksEndsThemAll) {
  clicks(3);
  null_platform::after(0.1 * 50 + 0.05, [this] { form.cmdExit.Click(); });
  EXPECT_THROW(nest_start_loops(100), null_platform::ProgramEnded);
  EXPECT_TRUE(buttons().empty());
  EXPECT_EQ(moved_to().size(), 51u);
  EXPECT_FALSE(form.Loaded());
}

}  // namespace
}  // namespace faults
