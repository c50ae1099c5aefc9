// Save List where it cannot write: each time "File Not Found." with style
// 22, both lists as they were, and every file of the folder byte for byte
// intact, nothing made beside them.
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "clickloom/action_list_storage.hpp"
#include "tests/faults/save_fault_fixture.hpp"

namespace faults {
namespace {

namespace fs = std::filesystem;
using tests::kTwoActionsFile;
using tests::read_bytes;

// Everything under `folder`, links not followed: each entry's type and
// mode, and a regular file's bytes.
std::map<std::string, std::string> everything_in(const std::string& folder) {
  std::map<std::string, std::string> found;
  for (const auto& entry :
       fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
    const fs::file_status status = entry.symlink_status();
    std::string what = std::to_string(static_cast<int>(status.type())) + " " +
                       std::to_string(static_cast<int>(status.permissions()));
    if (fs::is_regular_file(status)) what += " " + read_bytes(entry.path());
    found[entry.path().string()] = what;
  }
  return found;
}

TEST_F(SaveFaultTest, WhereItCannotWriteTheSaveChangesNothing) {
  const std::string& here = folder.path();
  fs::permissions(here, fs::perms::others_exec, fs::perm_options::add);
  const auto no_limits = [] {};
  const auto unprivileged = [] { become_unprivileged(); };
  const auto folder_of_lists = [&] {
    fs::create_directories(here + "/lists");
    folder.file("lists/kept.cla", kOldContent);
    return here + "/lists";
  };
  struct Case {
    const char* what;
    std::function<std::string()> target;  // makes what the save meets, gives the path
    std::function<void()> limits;         // in the saving child, first
  };
  const std::vector<Case> cases = {
      {"a read-only file, even for root",
       [&] {
         const std::string kept = folder.file("kept.cla", kOldContent);
         fs::permissions(kept, fs::perms{0444});
         return kept;
       },
       no_limits},
      {"a missing folder", [&] { return here + "/no such folder/list.cla"; }, no_limits},
      {"a folder", folder_of_lists, no_limits},
      {"a folder, named with its slash", [&] { return folder_of_lists() + "/"; }, no_limits},
      {"a pipe",
       [&] {
         const std::string pipe = here + "/pipe.cla";
         mkfifo(pipe.c_str(), 0600);
         return pipe;
       },
       no_limits},
      {"/dev/full", [] { return std::string("/dev/full"); }, no_limits},
      // The next two once kept Save List looking for a free name for ever.
      {"links that point at each other",
       [&] {
         fs::create_symlink("loop-b", here + "/loop-a");
         fs::create_symlink("loop-a", here + "/loop-b");
         return here + "/loop-a";
       },
       no_limits},
      {"a folder on the way that its user may not search",
       [&] {
         fs::create_directory(here + "/closed");
         folder.file("closed/kept.cla", kOldContent);
         fs::permissions(here + "/closed", fs::perms::none);
         return here + "/closed/kept.cla";
       },
       unprivileged},
      {"a new file in a folder that its user may not write",
       [&] {
         fs::create_directory(here + "/locked");
         fs::permissions(here + "/locked", fs::perms{0555});
         return here + "/locked/new.cla";
       },
       unprivileged},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    const std::string path = each.target();
    if (path == "/dev/full" && !fs::exists(path)) continue;
    const auto before = everything_in(here);
    EXPECT_EQ(save_fails_in_child(path, each.limits), "");
    EXPECT_EQ(everything_in(here), before);
  }
}

// A list whose file would be larger than Load takes is refused before a
// byte is written.
TEST_F(SaveFaultTest, AListLargerThanLoadTakesIsRefusedBeforeWriting) {
  const std::string path = folder.file("list.cla", kOldContent);
  const std::string half(action_list_storage::kLargestFile / 2, 'x');
  form.ShowList(ActionList({.texts = {half}, .codes = {half}}));
  const auto before = everything_in(folder.path());
  save_fails(path);
  EXPECT_EQ(everything_in(folder.path()), before);
}

// Targets that once had ways of their own: /dev/null takes the list, and a
// name as long as a name may be is saved like any other.
TEST_F(SaveFaultTest, NullAndTheLongestNameTakeTheList) {
  save_as("/dev/null");
  EXPECT_TRUE(null_platform::message_boxes().empty());
  const std::string longest = folder.path() + "/" + std::string(255, 'n');
  save_as(longest);
  EXPECT_TRUE(null_platform::message_boxes().empty());
  EXPECT_EQ(read_bytes(longest), kTwoActionsFile);
}

}  // namespace
}  // namespace faults
