// Links planted in a folder that others may write, as another user would
// plant one for a victim to save through. Each row: the folder of the link
// (sticky and world-writable, as /tmp is, or world-writable only) x who owns
// the link (the saver, the folder's owner, a third user) x what the saved
// path names (an existing file, a missing one, a folder) x where the link is
// in that path (its last part, or a folder on the way). A link is followed only where the
// kernel's rule for shared folders would follow it, whatever the system's
// setting; a save refused shows the message and changes no file.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/faults/fault_fixture.hpp"
#include "tests/faults/process_limits.hpp"
#include "tests/support/child_process.hpp"

namespace faults {
namespace {

namespace fs = std::filesystem;
using tests::kTwoActionsFile;
using tests::read_bytes;

constexpr uid_t kFolderOwner = 1601;
constexpr uid_t kSaver = 1602;
constexpr uid_t kThirdUser = 1603;
constexpr const char* kOldContent =
    "\"< Left Click > at (1,1)\"\r\n\"-\"\r\n\"10-0001-0001-000\"\r\n";

enum class Shared { kSticky, kWritableOnly };
enum class Names { kFile, kMissing, kFolder };
enum class Place { kLast, kOnTheWay };

struct Row {
  Shared folder;
  uid_t link_owner;
  Names names;
  Place place;
};

// Whether the kernel's rule for links in shared folders lets the saver follow it.
bool followed(const Row& row) {
  return row.folder == Shared::kWritableOnly || row.link_owner == kSaver ||
         row.link_owner == kFolderOwner;
}

std::string describe(const Row& row) {
  const char* owner = row.link_owner == kSaver         ? "the saver"
                      : row.link_owner == kFolderOwner ? "the folder's owner"
                                                       : "a third user";
  const char* names = row.names == Names::kFile      ? "an existing file"
                      : row.names == Names::kMissing ? "a missing file"
                                                     : "a folder";
  return std::string(row.folder == Shared::kSticky ? "sticky" : "writable only") +
         " folder, link of " + owner + (row.place == Place::kLast ? " to " : " on the way to ") +
         names;
}

struct stat lstatus(const std::string& path) {
  struct stat status {};
  lstat(path.c_str(), &status);
  return status;
}

class PlantedLinkTest : public FaultTest {
 protected:
  PlantedLinkTest() {
    if (geteuid() != 0) return;
    two_actions();
    fs::permissions(folder.path(), fs::perms{0755});
    shared = folder.path() + "/shared";
    own = folder.path() + "/own";
    fs::create_directory(shared);
    fs::create_directory(own);
    chown(shared.c_str(), kFolderOwner, kFolderOwner);
    chown(own.c_str(), kSaver, kSaver);
  }

  // Saves through the link as the saver, in a child: "" when the message
  // shown is what `followed` says (none, or "File Not Found.").
  std::string save_through(const std::string& link, bool expect_saved) {
    return tests::in_child_process([&] {
      become_user(kSaver);
      save_as(link);
      if (expect_saved && null_platform::message_boxes().empty()) return std::string();
      if (expect_saved) return std::string("a message where the save should succeed");
      return file_not_found_failure(kSaveStyle);
    });
  }

  std::string shared;  // where the link is planted
  std::string own;     // the saver's own folder, where the link points
};

TEST_F(PlantedLinkTest, ALinkIsFollowedOnlyWhereTheKernelsRuleForSharedFoldersAllows) {
  if (geteuid() != 0) GTEST_SKIP() << "users of their own need root";
  for (Shared kind : {Shared::kSticky, Shared::kWritableOnly}) {
    for (uid_t owner : {kSaver, kFolderOwner, kThirdUser}) {
      for (Names names : {Names::kFile, Names::kMissing, Names::kFolder}) {
        for (Place place : {Place::kLast, Place::kOnTheWay}) {
          const Row row{kind, owner, names, place};
          SCOPED_TRACE(describe(row));
          null_platform::reset();
          fs::permissions(shared, fs::perms{kind == Shared::kSticky ? 01777u : 0777u});
          const std::string target = own + "/target.cla";
          if (names == Names::kFile) {
            folder.file("own/target.cla", kOldContent);
            chown(target.c_str(), kSaver, kSaver);
            fs::permissions(target, fs::perms{0640});
          } else if (names == Names::kFolder) {
            fs::create_directory(target);
            chown(target.c_str(), kSaver, kSaver);
          }
          // On the way: a link to the saver's folder, saved to as shared/own/target.cla.
          const std::string link = shared + (place == Place::kLast ? "/list.cla" : "/own");
          const std::string links_to = place == Place::kLast ? target : own;
          fs::create_symlink(links_to, link);
          ASSERT_EQ(lchown(link.c_str(), owner, owner), 0);
          const struct stat before = lstatus(target);

          const bool saved = followed(row) && names != Names::kFolder;
          EXPECT_EQ(save_through(place == Place::kLast ? link : link + "/target.cla", saved), "");

          // The link stays the planted one; the target is new or as it was.
          EXPECT_TRUE(fs::is_symlink(link));
          EXPECT_EQ(fs::read_symlink(link), links_to);
          EXPECT_EQ(lstatus(link).st_uid, owner);
          const struct stat after = lstatus(target);
          if (names == Names::kFolder) {
            EXPECT_TRUE(fs::is_directory(target));
            EXPECT_TRUE(fs::is_empty(target));
          } else if (saved) {
            EXPECT_EQ(read_bytes(target), kTwoActionsFile);
            EXPECT_EQ(after.st_uid, kSaver);
          } else if (names == Names::kMissing) {
            EXPECT_FALSE(fs::exists(target));
          } else {
            EXPECT_EQ(read_bytes(target), kOldContent);
            EXPECT_EQ(after.st_mtime, before.st_mtime);
          }
          if (names == Names::kFile) {
            EXPECT_EQ(after.st_mode, before.st_mode);
          }
          // Nothing else in either folder: no new file left behind.
          EXPECT_EQ(std::distance(fs::directory_iterator(shared), {}), 1);
          EXPECT_EQ(std::distance(fs::directory_iterator(own), {}),
                    names == Names::kMissing && !saved ? 0 : 1);
          fs::remove(link);
          fs::remove_all(target);
        }
      }
    }
  }
}

}  // namespace
}  // namespace faults
