/*
 * Keeps one token in one file below the user's state folder. Save and Load apply the same
 * well_formed test, so a token that Save accepts is also one that Load accepts in form. The store
 * holds nothing but the path, and each call looks at the file afresh. With an empty path, Load
 * finds nothing, Save returns false and Forget does nothing.
 */
#include "platform/gtk/portal/restore_token_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace gtk_backend {
namespace {

// The portals give a UUID or some such word; anything longer or with other
// characters was not written by this program.
constexpr std::size_t kLongestToken = 256;

bool token_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == ':';
}

bool well_formed(const std::string& token) {
  if (token.empty() || token.size() > kLongestToken) return false;
  for (char c : token)
    if (!token_character(c)) return false;
  return true;
}

// A file that only its owner, this user, may have written.
bool trusted(const struct stat& status) {
  return S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
         (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// "/a/b" gives "/a", "/a" gives an empty string and "a" gives ".". make_folders stops climbing at
// the last two.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Makes the folder and any missing parents, each of mode 0700.
bool make_folders(const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  const std::string parent = folder_of(folder);
  // The folder "." is its own parent, so without the comparison the recursion would not end.
  if (parent != folder && !parent.empty() && !make_folders(parent)) return false;
  // EEXIST counts as success, as another process may make the folder between the stat and this
  // call.
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// One write may take only part of the bytes, so the loop goes on from where it stopped. A result
// of zero is a failure, which keeps the loop from spinning.
bool write_all(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t now = write(fd, bytes.data() + written, bytes.size() - written);
    if (now < 0 && errno == EINTR) continue;
    if (now <= 0) return false;
    written += static_cast<std::size_t>(now);
  }
  return true;
}

}  // namespace

std::string restore_token_path(const char* name) {
  std::string state_home;
  const char* xdg_state_home = std::getenv("XDG_STATE_HOME");
  if (xdg_state_home != nullptr && xdg_state_home[0] == '/') {
    state_home = xdg_state_home;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    state_home = std::string(home) + "/.local/state";
  }
  return state_home + "/clickloom/" + name;
}

std::string RestoreTokenStore::Load() const {
  // O_NOFOLLOW refuses a link as the last part of the path, and O_NONBLOCK keeps the open from
  // hanging on a pipe without a writer. The checks below use the descriptor, so the file checked
  // is the file read.
  const int fd = open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat status {};
  // Room for 256 characters, the newline and one byte more: a longer file leaves at least 257
  // characters after the newline is dropped, and well_formed rejects it.
  std::array<char, kLongestToken + 2> bytes{};
  ssize_t read_bytes = -1;
  if (fstat(fd, &status) == 0 && trusted(status)) read_bytes = read(fd, bytes.data(), bytes.size());
  close(fd);
  if (read_bytes <= 0) return {};
  std::string token(bytes.data(), static_cast<std::size_t>(read_bytes));
  if (token.back() == '\n') token.pop_back();
  return well_formed(token) ? token : std::string();
}

bool RestoreTokenStore::Save(const std::string& token) const {
  if (path_.empty() || !well_formed(token) || !make_folders(folder_of(path_))) return false;
  std::string temporary = path_ + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return false;
  // Synced before the rename, so that the final name does not come to stand for contents that
  // never reached the disk.
  const bool written = write_all(fd, token + "\n") && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (written && closed && rename(temporary.c_str(), path_.c_str()) == 0) return true;
  // A folder in the token's place takes no file over it: an empty one goes.
  if (written && closed && rmdir(path_.c_str()) == 0 &&
      rename(temporary.c_str(), path_.c_str()) == 0)
    return true;
  unlink(temporary.c_str());
  return false;
}

void RestoreTokenStore::Forget() const {
  struct stat status {};
  // lstat sees a link itself, so the link is removed and its target stays.
  if (lstat(path_.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) unlink(path_.c_str());
}

}  // namespace gtk_backend
