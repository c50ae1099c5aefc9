// The storage of action list files on a real POSIX file system, through its
// own interface: what a save leaves, the modes it gives, links, names, and
// what reading refuses.
#include "clickloom/action_list_storage.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using action_list_storage::ReadFile;
using Names = std::vector<std::string>;

bool save(const std::string& path, std::string_view bytes) {
  return action_list_storage::SaveFile(path, bytes);
}

// stat follows links, so for a link this gives the mode of the file it names. The mask keeps the
// permission, set-id and sticky bits and drops the file type.
mode_t mode_of(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

class ActionListStorage : public ::testing::Test {
 protected:
  tests::TempFolder folder;
};

TEST_F(ActionListStorage, ReplacesAFileWholeAndLeavesNothingBeside) {
  // The old content is longer than the new, so a save that wrote over it without cutting the file
  // would leave a tail.
  const std::string path = folder.file("list.cla", "old content that is longer");
  ASSERT_TRUE(save(path, "new"));
  EXPECT_EQ(tests::read_bytes(path), "new");
  EXPECT_EQ(folder.entries(), Names{"list.cla"});

  std::string large;
  // Neighbouring bytes differ, so most lost or shifted pieces would show. The comparison below
  // goes through EXPECT_TRUE so that a failure does not print 300000 bytes.
  for (int i = 0; large.size() < 300000; ++i) large += static_cast<char>('a' + i % 26);
  ASSERT_TRUE(save(path, large));
  EXPECT_TRUE(tests::read_bytes(path) == large);
}

TEST_F(ActionListStorage, AFailedSaveLeavesTheTargetAsItWas) {
  const std::string read_only = folder.file("read-only.cla", "keep me");
  // Only the file loses its write permission, its folder does not. A rename over it would still
  // succeed, so the save has to heed the target's own mode.
  fs::permissions(read_only, fs::perms::owner_read);
  const std::string pipe = folder.path() + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Nothing reads the pipe, so a plain blocking open for writing would hang here instead of
  // failing.
  for (const std::string& path :
       {read_only, folder.path() + "/missing/x.cla", folder.path(), folder.path() + "/",
        folder.path() + "/new/", pipe, std::string("/dev/full"), std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(save(path, "new"));
  }
  EXPECT_EQ(tests::read_bytes(read_only), "keep me");
  // No "missing" or "new" turns up: a save makes no folders, and a failed one leaves no partial
  // file.
  EXPECT_EQ(folder.entries(), (Names{"pipe", "read-only.cla"}));
  EXPECT_TRUE(save("/dev/null", "new"));  // a device that takes anything
}

// A private list stays private; a new list is made as any new file is, the
// umask applied by the system (and never changed by the save).
TEST_F(ActionListStorage, APrivateListStaysPrivateAndANewOneTakesTheUmask) {
  const std::string path = folder.file("private.cla", "old");
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(save(path, std::string(100000, 'x')));
  EXPECT_EQ(mode_of(path), 0600u);

  // umask returns the mask it replaces. A new file asked for with 0666 gets 0666 & ~027 = 0640,
  // and the call that restores the old mask shows that 027 was still in force.
  const mode_t mask = umask(027);
  EXPECT_TRUE(save(folder.path() + "/new.cla", "x"));
  EXPECT_EQ(umask(mask), 027u);
  EXPECT_EQ(mode_of(folder.path() + "/new.cla"), 0640u);
}

TEST_F(ActionListStorage, LinksAreFollowedToTheFileTheyName) {
  const std::string target = folder.file("target.cla", "old");
  // The link's text is relative and counts from the folder that holds the link, not from the
  // working directory.
  fs::create_symlink("target.cla", folder.path() + "/link.cla");
  ASSERT_TRUE(save(folder.path() + "/link.cla", "new"));
  EXPECT_EQ(tests::read_bytes(target), "new");
  EXPECT_TRUE(fs::is_symlink(folder.path() + "/link.cla"));

  // A dangling link names the file to make.
  fs::create_directory(folder.path() + "/lists");
  fs::create_symlink("lists/made.cla", folder.path() + "/dangling.cla");
  ASSERT_TRUE(save(folder.path() + "/dangling.cla", "made"));
  EXPECT_EQ(tests::read_bytes(folder.path() + "/lists/made.cla"), "made");

  // A loop of links fails at once.
  fs::create_symlink("loop-b", folder.path() + "/loop-a");
  // A link can be made before its target exists, which is what lets the two name each other.
  fs::create_symlink("loop-a", folder.path() + "/loop-b");
  EXPECT_FALSE(save(folder.path() + "/loop-a", "x"));
  EXPECT_FALSE(ReadFile(folder.path() + "/loop-a"));
}

TEST_F(ActionListStorage, NamesOfEveryValidLengthCanBeSaved) {
  // 255 bytes is the usual limit for one name. A temporary name made by adding to the target's
  // would pass it for the longer ones. The first save makes the file, the second replaces it.
  for (std::size_t length : {1u, 200u, 233u, 250u, 255u}) {
    SCOPED_TRACE(length);
    const std::string path = folder.path() + "/" + std::string(length, 'n');
    ASSERT_TRUE(save(path, "first"));
    ASSERT_TRUE(save(path, "second"));
    EXPECT_EQ(tests::read_bytes(path), "second");
    fs::remove(path);
  }
  EXPECT_FALSE(save(folder.path() + "/" + std::string(256, 'n'), "x"));
  EXPECT_TRUE(folder.entries().empty());
}

TEST_F(ActionListStorage, ReadsRegularFilesUpToTheLargestListAndRefusesTheRest) {
  EXPECT_EQ(ReadFile(folder.file("a.cla", "abc"))->bytes, "abc");
  const std::string largest = folder.file("largest.cla", "");
  // Growing the file this way fills it with zeros without writing them. Exactly kLargestFile bytes
  // are still read; the one byte added below makes the same file refused.
  fs::resize_file(largest, action_list_storage::kLargestFile);
  const auto read = ReadFile(largest);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bytes.size(), action_list_storage::kLargestFile);
  EXPECT_TRUE(read->whole);
  fs::resize_file(largest, action_list_storage::kLargestFile + 1);

  const std::string pipe = folder.path() + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A pipe with no writer could block a read, and the two devices never come to an end, so a size
  // limit alone would not refuse them early.
  for (const std::string& path : {largest, folder.path() + "/missing.cla", folder.path(), pipe,
                                  std::string("/dev/zero"), std::string("/dev/urandom")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(ReadFile(path));
  }
}

}  // namespace
