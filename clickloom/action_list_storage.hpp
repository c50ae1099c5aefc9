// Action list files on disk: read whole, and saved so that a failure never
// loses what was there. One implementation per platform, chosen by the build
// (action_list_storage_posix.cpp, action_list_storage_win32.cpp).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace action_list_storage {

// No real list comes near this (about a million entries); a larger file is
// refused before it is read.
inline constexpr std::size_t kLargestFile = std::size_t{64} << 20;

struct FileBytes {
  std::string bytes;
  bool whole = true;  // false: a read error cut the file short after these bytes
};

// The content of a regular file of at most kLargestFile bytes. Nothing when
// it cannot be opened or is no such file (a folder, a pipe, a device); the
// open never waits for a partner, as a pipe's would.
std::optional<FileBytes> ReadFile(const std::string& path);

// Saves `bytes` as the whole file at `path`; returns only once the target holds its whole old
// or its whole new content (locks released, temporary files gone). False: nothing changed.
bool SaveFile(const std::string& path, std::string_view bytes);

// One save of a file, written as its bytes come. Where the target lets it
// (a folder that takes a new file, one link, owner, group, mode, ACL and
// extended attributes that a new file can be given) a complete new file
// replaces it; otherwise the file is written in place, and its old bytes are
// put back if the save fails. A save that is not committed leaves the target
// as it was.
class FileSave {
 public:
  // Opens the save; a link is followed, and a dangling one names the file to
  // make. A folder, a pipe or a file that may not be written fails here.
  explicit FileSave(const std::string& path);
  ~FileSave();
  FileSave(const FileSave&) = delete;
  FileSave& operator=(const FileSave&) = delete;

  // False once the save has failed; every later call fails too.
  bool Write(std::string_view bytes);
  bool Write(std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces) {
      if (!Write(piece)) return false;
    }
    return true;
  }
  // Puts the written bytes in place for good; true when they are there.
  bool Commit();

  struct Target;

 private:
  bool send(std::string_view bytes);
  bool flush();
  std::unique_ptr<Target> target_;
  bool failed_ = false;
  std::string buffer_;
};

}  // namespace action_list_storage
