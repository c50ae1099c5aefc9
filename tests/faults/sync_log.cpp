/*
 * Replaces the C library's sync and rename calls with ones that note what they were given and pass
 * it on to the kernel. Each goes through log, which keeps the text only between start_sync_log and
 * stop_sync_log. The log is emptied at the start, not at the stop, which returns a copy.
 */
#include "tests/faults/sync_log.hpp"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<bool> armed{false};
std::vector<std::string>& calls() {
  static std::vector<std::string> logged;
  return logged;
}

std::string path_of(int fd) {
  char path[PATH_MAX] = {};
  const ssize_t length =
      readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  // readlink adds no terminating zero, so its length sets the end of the path.
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "?";
}

std::string path_at(int folder, const char* name) {
  // With folder open on /tmp, "a" is logged as "/tmp/a".
  return name[0] == '/' || folder == AT_FDCWD ? name : path_of(folder) + "/" + name;
}

void log(std::string call) {
  if (armed) calls().push_back(std::move(call));
}

}  // namespace

namespace faults {
void start_sync_log() {
  calls().clear();
  armed = true;
}
std::vector<std::string> stop_sync_log() {
  armed = false;
  return calls();
}
}  // namespace faults

extern "C" int fsync(int fd) {
  log("fsync " + path_of(fd));
  return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd) {
  // Logged as fsync too, so the log doesn't tell the two apart.
  log("fsync " + path_of(fd));
  return static_cast<int>(syscall(SYS_fdatasync, fd));
}

extern "C" int renameat(int from_folder, const char* from, int to_folder, const char* to) {
  log("rename " + path_at(from_folder, from) + " " + path_at(to_folder, to));
  return static_cast<int>(syscall(SYS_renameat, from_folder, from, to_folder, to));
}

extern "C" int rename(const char* from, const char* to) {
  log("rename " + std::string(from) + " " + to);
  return static_cast<int>(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}
