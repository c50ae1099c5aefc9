// Save List where it cannot write: each time "File Not Found." with style
// 22, both lists as they were, and every file on disk byte for byte intact.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "clickloom/action_list_storage.hpp"
#include "clickloom/core/action_list_file.hpp"
#include "tests/faults/fault_fixture.hpp"
#include "tests/faults/process_limits.hpp"
#include "tests/faults/sync_log.hpp"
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
  // Saves to `path` in a child process: what it showed.
  std::string messages_saving_in_child(const std::string& path) {
    return in_child_process([&] {
      save_as(path);
      return std::to_string(null_platform::message_boxes().size()) + " messages";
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

// A list whose file would be larger than Load takes is refused before a
// byte is written: the message, the old file as it was, nothing beside it.
TEST_F(SaveFaultTest, AListLargerThanLoadTakesIsRefusedBeforeWriting) {
  const std::string path = folder.file("list.cla", kOldContent);
  const std::string half(action_list_storage::kLargestFile / 2, 'x');
  form.ShowList(ActionList({.texts = {half}, .codes = {half}}));
  save_fails(path);
  EXPECT_EQ(read_bytes(path), kOldContent);
  EXPECT_EQ(folder.entries(), Entries{"list.cla"});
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
