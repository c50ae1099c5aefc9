// Save List where it cannot write: each time "File Not Found." with style
// 22, both lists as they were, and every file on disk byte for byte intact.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "clickloom/core/action_list_file.hpp"
#include "tests/faults/fault_fixture.hpp"
#include "tests/faults/process_limits.hpp"
#include "tests/support/child_process.hpp"

namespace faults {
namespace {

namespace fs = std::filesystem;
using tests::in_child_process;
using tests::killed_in_child_process;
using tests::kTwoActionsFile;

constexpr uid_t kNobody = 65534;

struct stat status_of(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status;
}

std::string attribute(const std::string& path, const char* name) {
  std::string value(4096, '\0');
  const ssize_t length = getxattr(path.c_str(), name, value.data(), value.size());
  value.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return value;
}

// A POSIX ACL as the kernel stores it in system.posix_acl_access: a version,
// then entries of tag, permissions and id, in little-endian order.
constexpr const char* kAclName = "system.posix_acl_access";
enum AclTag : std::uint16_t {
  kUserObj = 0x01,
  kUser = 0x02,
  kGroupObj = 0x04,
  kMask = 0x10,
  kOther = 0x20
};
constexpr std::uint32_t kNoId = 0xFFFFFFFF;
struct AclEntry {
  AclTag tag;
  std::uint16_t permissions;
  std::uint32_t id;
};
std::string access_acl(const std::vector<AclEntry>& entries) {
  std::string bytes;
  const auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  put(2, 4);
  for (const AclEntry& entry : entries) {
    put(entry.tag, 2);
    put(entry.permissions, 2);
    put(entry.id, 4);
  }
  return bytes;
}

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
  // The same in a child process that first puts `limits` on itself (an
  // ordinary user, a largest file): "" when the save failed as it should.
  std::string save_fails_in_child(const std::string& path, const std::function<void()>& limits) {
    const Lists before = lists();
    return in_child_process([&] {
      limits();
      save_as(path);
      if (lists() != before) return std::string("the lists changed");
      return file_not_found_failure(kSaveStyle);
    });
  }
  // Saves to `path` as an ordinary user in a child process: what it showed.
  std::string messages_saving_unprivileged(const std::string& path) {
    return in_child_process([&] {
      become_unprivileged();
      save_as(path);
      return std::to_string(null_platform::message_boxes().size()) + " messages";
    });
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
  EXPECT_EQ(save_fails_in_child(kept, [&] { limit_file_size(4096); }), "");
  EXPECT_EQ(read_bytes(kept), kOldContent);
  EXPECT_EQ(folder.entries(), Entries{"kept.cla"});
}

// A folder its user may not write takes no new file, but a file in it that
// may be written is saved in place, whole.
TEST_F(SaveFaultTest, FolderThatMayNotBeWrittenTakesNoNewFileButSavesOneThere) {
  const std::string locked = folder.path() + "/locked";
  fs::create_directory(locked);
  const std::string kept = folder.file("locked/kept.cla", kOldContent);
  fs::permissions(kept, fs::perms{0666});    // anyone may write the file...
  fs::permissions(locked, fs::perms{0555});  // ...but no one the folder
  fs::permissions(folder.path(), fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add);
  EXPECT_EQ(save_fails_in_child(locked + "/new.cla", [&] { become_unprivileged(); }), "");
  const Lists before = lists();
  EXPECT_EQ(in_child_process([&] {
              become_unprivileged();
              save_as(kept);
              if (lists() != before) return std::string("the lists changed");
              return std::to_string(null_platform::message_boxes().size()) + " messages";
            }),
            "0 messages");
  EXPECT_EQ(read_bytes(kept), kTwoActionsFile);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(locked)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, Entries{"kept.cla"});
}

// Each of these once kept Save List looking for a free name for ever.
TEST_F(SaveFaultTest, NamesAndFoldersThatOnceHungEndAtOnce) {
  const std::string longest = folder.path() + "/" + std::string(255, 'n');
  save_as(longest);
  EXPECT_TRUE(null_platform::message_boxes().empty());
  EXPECT_EQ(read_bytes(longest), kTwoActionsFile);

  fs::create_symlink("loop-b", folder.path() + "/loop-a");
  fs::create_symlink("loop-a", folder.path() + "/loop-b");
  null_platform::reset();
  save_fails(folder.path() + "/loop-a");

  // A folder on the way that its user may not search.
  const std::string closed = folder.path() + "/closed";
  fs::create_directory(closed);
  folder.file("closed/kept.cla", kOldContent);
  fs::permissions(closed, fs::perms::none);
  fs::permissions(folder.path(), fs::perms::others_exec, fs::perm_options::add);
  null_platform::reset();
  EXPECT_EQ(save_fails_in_child(closed + "/kept.cla", [&] { become_unprivileged(); }), "");
  fs::permissions(closed, fs::perms::owner_all);
  EXPECT_EQ(read_bytes(closed + "/kept.cla"), kOldContent);
}

TEST_F(SaveFaultTest, APipeIsRefusedAtOnceAndNullTakesTheList) {
  const std::string pipe = folder.path() + "/pipe.cla";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  save_fails(pipe);
  EXPECT_TRUE(fs::is_fifo(pipe));
  null_platform::reset();
  save_as("/dev/null");
  EXPECT_TRUE(null_platform::message_boxes().empty());
}

// A save keeps what the old file had: owner, group, mode with its setgid
// bit, a POSIX ACL with its mask, extended attributes; the user who runs it
// here is root, who may give the new file any owner.
TEST_F(SaveFaultTest, ASaveKeepsOwnerGroupModeAclAndAttributes) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
  const std::string path = folder.file("shared.cla", kOldContent);
  ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chmod(path.c_str(), 02660), 0);
  const std::string acl = access_acl({{kUserObj, 6, kNoId},
                                      {kUser, 6, 1234},
                                      {kGroupObj, 4, kNoId},
                                      {kMask, 6, kNoId},
                                      {kOther, 0, kNoId}});
  if (setxattr(path.c_str(), kAclName, acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "no POSIX ACLs on this file system";
  }
  ASSERT_EQ(setxattr(path.c_str(), "user.origin", "lab", 3, 0), 0);
  const struct stat before = status_of(path);

  save_as(path);
  EXPECT_TRUE(null_platform::message_boxes().empty());
  EXPECT_EQ(read_bytes(path), kTwoActionsFile);
  const struct stat after = status_of(path);
  EXPECT_EQ(after.st_uid, kNobody);
  EXPECT_EQ(after.st_gid, kNobody);
  EXPECT_EQ(after.st_mode, before.st_mode);  // 02660: the mask in the group bits, no more
  EXPECT_EQ(attribute(path, kAclName), acl);
  EXPECT_EQ(attribute(path, "user.origin"), "lab");
  EXPECT_EQ(folder.entries(), Entries{"shared.cla"});
}

// A folder whose default ACL a new file takes: a target without an ACL of
// its own is saved without one, its mode as it was.
TEST_F(SaveFaultTest, AFolderDefaultAclDoesNotReachASavedFile) {
  const std::string path = folder.file("plain.cla", kOldContent);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  const std::string acl = access_acl({{kUserObj, 7, kNoId},
                                      {kUser, 7, 1234},
                                      {kGroupObj, 5, kNoId},
                                      {kMask, 7, kNoId},
                                      {kOther, 5, kNoId}});
  if (setxattr(folder.path().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "no POSIX ACLs on this file system";
  }
  save_as(path);
  EXPECT_TRUE(null_platform::message_boxes().empty());
  EXPECT_EQ(read_bytes(path), kTwoActionsFile);
  EXPECT_EQ(attribute(path, kAclName), "");
  EXPECT_EQ(status_of(path).st_mode & 07777, 0640u);
}

// A file its user may write but not read is replaced whole, and stays so.
TEST_F(SaveFaultTest, AFileThatMayBeWrittenButNotReadIsSaved) {
  if (geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
  const std::string drop = folder.path() + "/drop";
  fs::create_directory(drop);
  const std::string path = folder.file("drop/box.cla", kOldContent);
  ASSERT_EQ(chown(drop.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chmod(path.c_str(), 0200), 0);
  fs::permissions(folder.path(), fs::perms::others_exec, fs::perm_options::add);
  EXPECT_EQ(messages_saving_unprivileged(path), "0 messages");
  EXPECT_EQ(read_bytes(path), kTwoActionsFile);
  EXPECT_EQ(status_of(path).st_mode & 07777, 0200u);
}

// Hard links stay one file: it is written in place, seen through both names.
TEST_F(SaveFaultTest, AHardLinkedFileStaysOneFile) {
  const std::string path = folder.file("list.cla", std::string(5000, 'o'));
  const std::string other = folder.path() + "/other-name.cla";
  ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
  const ino_t inode = status_of(path).st_ino;
  save_as(path);
  EXPECT_TRUE(null_platform::message_boxes().empty());
  EXPECT_EQ(read_bytes(other), kTwoActionsFile);
  EXPECT_EQ(status_of(path).st_ino, inode);
  EXPECT_EQ(status_of(path).st_nlink, 2u);
}

// Another user's file that anyone may write, in a sticky folder that anyone
// may write (such as /tmp): it cannot be replaced, so it is written in place,
// and keeps its owner.
TEST_F(SaveFaultTest, AnotherUsersFileInAStickyFolderIsSavedInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
  const std::string sticky = folder.path() + "/sticky";
  fs::create_directory(sticky);
  fs::permissions(sticky, fs::perms{01777});
  fs::permissions(folder.path(), fs::perms::others_exec, fs::perm_options::add);
  const std::string path = folder.file("sticky/theirs.cla", kOldContent);
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(chown(path.c_str(), 1234, 1234), 0);
  EXPECT_EQ(messages_saving_unprivileged(path), "0 messages");
  EXPECT_EQ(read_bytes(path), kTwoActionsFile);
  EXPECT_EQ(status_of(path).st_uid, 1234u);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(sticky)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, Entries{"theirs.cla"});
}

// A disk that fills up during a save in place (a folder that takes no new
// file): the bytes already overwritten are put back, and the file is as it was.
TEST_F(SaveFaultTest, DiskFullDuringASaveInPlacePutsTheOldBytesBack) {
  const std::string locked = folder.path() + "/locked";
  fs::create_directory(locked);
  std::string old_bytes;
  for (int i = 0; i < 300; ++i)
    old_bytes += "\"< Left Click > at (" + std::to_string(i) + ",1)\"\r\n";
  const std::string kept = folder.file("locked/kept.cla", old_bytes);
  fs::permissions(kept, fs::perms{0666});
  fs::permissions(locked, fs::perms{0555});
  fs::permissions(folder.path(), fs::perms::others_exec, fs::perm_options::add);
  for (int i = 0; i < 2000; ++i) add_action("< Right Click >", std::to_string(i), "7");
  EXPECT_EQ(save_fails_in_child(kept,
                                [&] {
                                  become_unprivileged();
                                  limit_file_size(old_bytes.size() + 100);
                                }),
            "");
  EXPECT_TRUE(read_bytes(kept) == old_bytes);  // not printed: kilobytes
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

}  // namespace
}  // namespace faults
