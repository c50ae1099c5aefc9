// Save List where it cannot write: each time "File Not Found." with style
// 22, both lists as they were, and every file on disk byte for byte intact.
#include <filesystem>
#include <fstream>

#include "tests/faults/fault_fixture.hpp"
#include "tests/faults/process_limits.hpp"
#include "tests/support/child_process.hpp"

namespace faults {
namespace {

namespace fs = std::filesystem;
using tests::in_child_process;
using tests::read_bytes;

constexpr const char* kOldContent =
    "\"< Left Click > at (1,1)\"\r\n\"-\"\r\n\"10-0001-0001-000\"\r\n";

class SaveFaultTest : public FaultTest {
 protected:
  SaveFaultTest() { two_actions(); }
  // Saves to `path`, expecting the failure with the lists untouched.
  void save_fails(const std::string& path) {
    const Lists before = lists();
    save_as(path);
    expect_file_not_found(kSaveStyle);
    EXPECT_EQ(lists(), before);
  }
};

TEST_F(SaveFaultTest, ReadOnlyFileIsRefusedByItsModeEvenForRoot) {
  const std::string kept = folder.file("kept.cla", kOldContent);
  fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  save_fails(kept);
  EXPECT_EQ(read_bytes(kept), kOldContent);
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(folder.entries(), Entries{"kept.cla"});
}

TEST_F(SaveFaultTest, MissingFolderIsNotMade) {
  save_fails(folder.path() + "/no such folder/list.cla");
  EXPECT_TRUE(folder.entries().empty());
}

TEST_F(SaveFaultTest, PathThatIsAFolderKeepsTheFolderAndItsFiles) {
  const std::string lists_folder = folder.path() + "/lists";
  fs::create_directory(lists_folder);
  const std::string kept = folder.file("lists/kept.cla", kOldContent);
  for (const std::string& path : {lists_folder, lists_folder + "/"}) {
    SCOPED_TRACE(path);
    null_platform::reset();
    save_fails(path);
  }
  EXPECT_TRUE(fs::is_directory(lists_folder));
  EXPECT_EQ(read_bytes(kept), kOldContent);
  EXPECT_EQ(folder.entries(), Entries{"lists"});
}

TEST_F(SaveFaultTest, FullDeviceFailsTheSave) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  save_fails("/dev/full");
}

// A disk that fills up while the new content is written: the new file
// beside the target cannot be completed and is removed, and the target
// keeps its old bytes.
TEST_F(SaveFaultTest, DiskFullDuringTheWriteLeavesTheOldFileAsItWas) {
  const std::string kept = folder.file("kept.cla", kOldContent);
  for (int i = 0; i < 2000; ++i) add_action("< Right Click >", std::to_string(i), "7");
  const Lists before = lists();
  EXPECT_EQ(in_child_process([&] {
              limit_file_size(4096);
              save_as(kept);
              if (lists() != before) return std::string("the lists changed");
              return file_not_found_failure(kSaveStyle);
            }),
            "");
  EXPECT_EQ(read_bytes(kept), kOldContent);
  EXPECT_EQ(folder.entries(), Entries{"kept.cla"});
}

// A folder its user may not write: neither a new file nor the replacement
// of one already there can be made in it, even where the file's own mode
// would let it be written.
TEST_F(SaveFaultTest, FolderThatMayNotBeWrittenGetsNoFile) {
  const std::string locked = folder.path() + "/locked";
  fs::create_directory(locked);
  const std::string kept = folder.file("locked/kept.cla", kOldContent);
  fs::permissions(kept, fs::perms{0666});    // anyone may write the file...
  fs::permissions(locked, fs::perms{0555});  // ...but no one the folder
  fs::permissions(folder.path(), fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add);
  const Lists before = lists();
  for (const std::string& path : {locked + "/new.cla", kept}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(in_child_process([&] {
                become_unprivileged();
                save_as(path);
                if (lists() != before) return std::string("the lists changed");
                return file_not_found_failure(kSaveStyle);
              }),
              "");
  }
  EXPECT_EQ(read_bytes(kept), kOldContent);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(locked)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, Entries{"kept.cla"});
}

}  // namespace
}  // namespace faults
