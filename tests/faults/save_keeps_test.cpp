// What a save keeps of the file it replaces or writes in place: owner,
// group, mode, ACL and attributes, hard links, another user's file in a
// shared folder; and what a new file takes from its folder, as any new file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/faults/save_fault_fixture.hpp"

namespace faults {
namespace {

namespace fs = std::filesystem;
using tests::in_child_process;
using tests::kTwoActionsFile;
using tests::read_bytes;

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

// A new list gets what any new file of its folder gets: the folder's
// default ACL, as the kernel gives it, the same as a file made by a shell.
TEST_F(SaveFaultTest, ANewFileTakesItsFoldersDefaultAclAsAShellsFileDoes) {
  const std::string shared = folder.path() + "/shared";
  fs::create_directory(shared);
  const std::string acl = access_acl({{kUserObj, 7, kNoId},
                                      {kUser, 6, kNobody},
                                      {kGroupObj, 5, kNoId},
                                      {kMask, 7, kNoId},
                                      {kOther, 5, kNoId}});
  if (setxattr(shared.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0) {
    GTEST_SKIP() << "no POSIX ACLs on this file system";
  }
  const std::string by_shell = shared + "/by-shell.cla";
  close(open(by_shell.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666));
  const std::string saved = shared + "/saved.cla";
  save_as(saved);
  EXPECT_TRUE(null_platform::message_boxes().empty());
  EXPECT_EQ(read_bytes(saved), kTwoActionsFile);
  EXPECT_EQ(status_of(saved).st_mode, status_of(by_shell).st_mode);
  EXPECT_EQ(attribute(saved, kAclName), attribute(by_shell, kAclName));
  EXPECT_NE(attribute(saved, kAclName), "");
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

// A file that may be written, in a folder its user may not write (which
// takes no new file), is saved in place, whole.
TEST_F(SaveFaultTest, AFileInAFolderThatMayNotBeWrittenIsSavedInPlace) {
  const std::string locked = folder.path() + "/locked";
  fs::create_directory(locked);
  const std::string kept = folder.file("locked/kept.cla", kOldContent);
  fs::permissions(kept, fs::perms{0666});    // anyone may write the file...
  fs::permissions(locked, fs::perms{0555});  // ...but no one the folder
  fs::permissions(folder.path(), fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add);
  EXPECT_EQ(messages_saving_unprivileged(kept), "0 messages");
  EXPECT_EQ(read_bytes(kept), kTwoActionsFile);
  EXPECT_EQ(names_in(locked), Entries{"kept.cla"});
}

// Another user's file that anyone may write, in a sticky folder that anyone
// may write (such as /tmp): it cannot be replaced, so it is written in place
// and keeps its owner, where a shell's `>` may open it; where
// fs.protected_regular keeps the shell out, the save is refused as well.
TEST_F(SaveFaultTest, AnotherUsersFileInAStickyFolderIsSavedInPlaceAsAShellWouldOpenIt) {
  if (geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
  const std::string sticky = folder.path() + "/sticky";
  fs::create_directory(sticky);
  fs::permissions(sticky, fs::perms{01777});
  fs::permissions(folder.path(), fs::perms::others_exec, fs::perm_options::add);
  const std::string path = folder.file("sticky/theirs.cla", kOldContent);
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(chown(path.c_str(), 1234, 1234), 0);
  const bool shell_may_open = in_child_process([&] {
                                become_unprivileged();
                                const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0666);
                                if (fd < 0) return std::string("refused");
                                close(fd);
                                return std::string();
                              }) == "";
  EXPECT_EQ(messages_saving_unprivileged(path), shell_may_open ? "0 messages" : "1 messages");
  EXPECT_EQ(read_bytes(path), shell_may_open ? kTwoActionsFile : kOldContent);
  EXPECT_EQ(status_of(path).st_uid, 1234u);
  EXPECT_EQ(names_in(sticky), Entries{"theirs.cla"});
}

}  // namespace
}  // namespace faults
