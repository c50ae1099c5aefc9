// Save List cut short: a disk that fills, a program killed, a machine that
// stops. The target holds the whole old list or the whole new one, and a
// failed save has put the old bytes back before it says so.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "clickloom/core/action_list_file.hpp"
#include "tests/faults/save_fault_fixture.hpp"
#include "tests/faults/sync_log.hpp"

namespace faults {
namespace {

namespace fs = std::filesystem;
using tests::in_child_process;
using tests::killed_in_child_process;
using tests::kTwoActionsFile;
using tests::read_bytes;

// A disk that fills up while the new content is written, beside the target
// or (in a folder that takes no new file) in place: the new file is removed
// or the bytes already overwritten are put back, and the target keeps its
// old bytes.
TEST_F(SaveFaultTest, ADiskThatFillsDuringTheSaveLeavesTheOldFileAsItWas) {
  const std::string& here = folder.path();
  fs::permissions(here, fs::perms::others_exec, fs::perm_options::add);
  std::string longer_old;
  for (int i = 0; i < 300; ++i)
    longer_old += "\"< Left Click > at (" + std::to_string(i) + ",1)\"\r\n";
  for (int i = 0; i < 2000; ++i) add_action("< Right Click >", std::to_string(i), "7");
  struct Case {
    const char* what;
    std::string folder;  // within the test's folder
    std::string old_bytes;
    std::function<void()> limits;
  };
  const std::vector<Case> cases = {
      {"a new file beside the target", "beside", kOldContent, [] { limit_file_size(4096); }},
      {"in place", "locked", longer_old,
       [&] {
         become_unprivileged();
         limit_file_size(longer_old.size() + 100);
       }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    const std::string inside = here + "/" + each.folder;
    fs::create_directory(inside);
    const std::string kept = folder.file(each.folder + "/kept.cla", each.old_bytes);
    fs::permissions(kept, fs::perms{0666});
    if (each.folder == "locked") fs::permissions(inside, fs::perms{0555});
    EXPECT_EQ(save_fails_in_child(kept, each.limits), "");
    EXPECT_TRUE(read_bytes(kept) == each.old_bytes);  // not printed: kilobytes
    EXPECT_EQ(names_in(inside), Entries{"kept.cla"});
  }
}

// Killed at any moment of a large save, the target holds the whole old list
// or the whole new one, never a mixture or a part.
TEST_F(SaveFaultTest, KilledAtAnyMomentTheTargetIsWholeOldOrWholeNew) {
  const std::string path = folder.path() + "/large.cla";
  for (int i = 0; i < 100000; ++i) add_action("< Left Click >", std::to_string(i % 10000), "7");
  const std::string old_bytes = std::string(kTwoActionsFile);
  const std::string new_bytes =
      action_list_file::Format(form.actions().texts(), form.actions().codes());
  const auto save_took = [&] {
    const auto begin = std::chrono::steady_clock::now();
    save_as(path);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }();
  std::mt19937 random(9);
  int killed = 0;
  for (int trial = 0; trial < 12; ++trial) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << old_bytes;
    const double moment = std::uniform_real_distribution<double>(0, save_took * 1.2)(random);
    killed += killed_in_child_process([&] { save_as(path); }, moment) ? 1 : 0;
    const std::string found = read_bytes(path);
    EXPECT_TRUE(found == old_bytes || found == new_bytes)
        << "killed after " << moment << " s: " << found.size() << " bytes";
  }
  EXPECT_GT(killed, 0);
}

// The new file reaches the disk before it takes the target's name, and the
// folder's new entry after: a machine that stops at any moment finds the
// old list or the whole new one.
TEST_F(SaveFaultTest, TheNewFileIsFlushedBeforeItsRenameAndTheFolderAfter) {
  const std::string real_folder = fs::canonical(folder.path()).string();
  for (bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "over a file" : "a new file");
    const std::string path =
        existed ? folder.file("list.cla", kOldContent) : folder.path() + "/list.cla";
    const std::string log = in_child_process([&] {
      start_sync_log();
      save_as(path);
      std::string calls;
      for (const std::string& call : stop_sync_log()) calls += call + "\n";
      return calls;
    });
    const std::string new_file = real_folder + "/.clickloom-";
    const std::size_t name_end = log.find('\n');
    ASSERT_NE(name_end, std::string::npos) << log;
    const std::string flushed = log.substr(6, name_end - 6);  // after "fsync "
    EXPECT_TRUE(flushed.starts_with(new_file)) << log;
    EXPECT_EQ(log, "fsync " + flushed + "\nrename " + flushed + " " + real_folder +
                       "/list.cla\nfsync " + real_folder + "\n");
    EXPECT_EQ(read_bytes(path), kTwoActionsFile);
    fs::remove(path);
  }
}

// A save in place that fails (a size limit, SIGXFSZ at its default) has put
// the old bytes back before its message shows; the program ended during the
// message changes nothing more.
TEST_F(SaveFaultTest, TheOldBytesAreBackBeforeTheMessageAndAnEndThenChangesNothing) {
  const std::string path = folder.file("list.cla", kOldContent);
  ASSERT_EQ(link(path.c_str(), (folder.path() + "/other.cla").c_str()), 0);
  for (int i = 0; i < 200; ++i) add_action("< Right Click >", std::to_string(i), "7");
  EXPECT_EQ(in_child_process([&] {
              limit_file_size(std::string(kOldContent).size() + 100);
              std::string during_message = "no message";
              null_platform::hold_next_dialog(5);
              null_platform::after(1, [&] {
                during_message = read_bytes(path) == kOldContent ? "" : "the old bytes not back";
                form.cmdExit.Click();
              });
              null_platform::answer_file_dialog(path);
              try {
                form.cmdSave.Click();
              } catch (const null_platform::ProgramEnded&) {
                return during_message;
              }
              return std::string("the program did not end");
            }),
            "");
  EXPECT_EQ(read_bytes(path), kOldContent);
  EXPECT_EQ(folder.entries(), (Entries{"list.cla", "other.cla"}));
}

}  // namespace
}  // namespace faults
