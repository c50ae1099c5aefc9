// What the save fault tests share: the main window with two actions and a
// folder of its own, the file they find there beforehand, and the readings
// of a file's owner, mode, ACL and attributes.
#pragma once

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/faults/fault_fixture.hpp"
#include "tests/faults/process_limits.hpp"
#include "tests/support/child_process.hpp"

namespace faults {

inline constexpr uid_t kNobody = 65534;

inline constexpr const char* kOldContent =
    "\"< Left Click > at (1,1)\"\r\n\"-\"\r\n\"10-0001-0001-000\"\r\n";

inline struct stat status_of(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status;
}

inline std::string attribute(const std::string& path, const char* name) {
  std::string value(4096, '\0');
  const ssize_t length = getxattr(path.c_str(), name, value.data(), value.size());
  value.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return value;
}

// A POSIX ACL as the kernel stores it in system.posix_acl_access: a version,
// then entries of tag, permissions and id, in little-endian order.
inline constexpr const char* kAclName = "system.posix_acl_access";
enum AclTag : std::uint16_t {
  kUserObj = 0x01,
  kUser = 0x02,
  kGroupObj = 0x04,
  kMask = 0x10,
  kOther = 0x20
};
inline constexpr std::uint32_t kNoId = 0xFFFFFFFF;
struct AclEntry {
  AclTag tag;
  std::uint16_t permissions;
  std::uint32_t id;
};
inline std::string access_acl(const std::vector<AclEntry>& entries) {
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

// The names of a folder's entries, in the order the folder gives them.
inline std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  return names;
}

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
    return tests::in_child_process([&] {
      limits();
      save_as(path);
      if (lists() != before) return std::string("the lists changed");
      return file_not_found_failure(kSaveStyle);
    });
  }
  // Saves to `path` in a child process that first puts `limits` on itself:
  // what it showed.
  std::string messages_saving_in_child(
      const std::string& path, const std::function<void()>& limits = [] {}) {
    const Lists before = lists();
    return tests::in_child_process([&] {
      limits();
      save_as(path);
      if (lists() != before) return std::string("the lists changed");
      return std::to_string(null_platform::message_boxes().size()) + " messages";
    });
  }
  std::string messages_saving_unprivileged(const std::string& path) {
    return messages_saving_in_child(path, [] { become_unprivileged(); });
  }
};

}  // namespace faults
