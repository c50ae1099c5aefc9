// Saves of one file at the same time, from two programs: one waits for the
// other's lock, and the file holds one whole list, never a mixture.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "tests/faults/save_fault_fixture.hpp"

namespace faults {
namespace {

using tests::kTwoActionsFile;
using tests::read_bytes;

// Another save holds the file (a save in place, here of a hard-linked
// file): this one waits for it, and saves once it is released; held beyond
// the wait, it shows the message and writes nothing.
TEST_F(SaveFaultTest, ASaveInPlaceWaitsForAnotherSaveOfTheFile) {
  const std::string path = folder.file("list.cla", kOldContent);
  ASSERT_EQ(link(path.c_str(), (folder.path() + "/other.cla").c_str()), 0);
  const int other_save = open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other_save, 0);
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(other_save, F_OFD_SETLK, &whole), 0);
  EXPECT_EQ(save_fails_in_child(path, [] {}), "");
  EXPECT_EQ(read_bytes(path), kOldContent);

  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    struct flock unlock = whole;
    unlock.l_type = F_UNLCK;
    fcntl(other_save, F_OFD_SETLK, &unlock);
  });
  EXPECT_EQ(messages_saving_in_child(path), "0 messages");
  release.join();
  close(other_save);
  EXPECT_EQ(read_bytes(path), kTwoActionsFile);
  EXPECT_EQ(folder.entries(), (Entries{"list.cla", "other.cla"}));
}

// Two saves in place of one file at the same moment, from two programs:
// the second waits for the first, both succeed, and the file holds the
// whole list of one of them, byte for byte, never a mixture.
TEST_F(SaveFaultTest, TwoSavesInPlaceAtOnceLeaveOneWholeList) {
  const std::string path = folder.file("list.cla", kOldContent);
  ASSERT_EQ(link(path.c_str(), (folder.path() + "/other.cla").c_str()), 0);
  const std::string left_list = folder.path() + "/left.cla";
  const std::string right_list = folder.path() + "/right.cla";
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    // Each program builds its own list and saves it alone to a file of its
    // own (both lists begin with the fixture's left click, so a word does
    // not tell them apart), then both press Save List at once.
    const auto at_once = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    const auto save_list = [&](int entries, const char* kind,
                               const std::string& alone) -> std::function<std::string()> {
      return [&, entries, kind, alone] {
        for (int i = 0; i < entries; ++i) add_action(kind, std::to_string(i % 1000), "1");
        save_as(alone);
        std::this_thread::sleep_until(at_once);
        save_as(path);
        return null_platform::message_boxes().empty() ? std::string() : "a message";
      };
    };
    // Both forked from this one thread: a fork while another thread
    // allocates can leave the copy's allocator locked.
    EXPECT_EQ(tests::in_child_processes({save_list(9000, "< Left Click >", left_list),
                                         save_list(6000, "< Right Click >", right_list)}),
              (std::vector<std::string>{"", ""}));
    const std::string found = read_bytes(path);
    const std::string lefts = read_bytes(left_list);
    const std::string rights = read_bytes(right_list);
    ASSERT_NE(lefts.size(), rights.size());
    EXPECT_TRUE(found == lefts || found == rights)
        << "a mixture of " << found.size() << " bytes, not the " << lefts.size()
        << " of the left clicks' list nor the " << rights.size() << " of the right clicks'";
  }
}

}  // namespace
}  // namespace faults
