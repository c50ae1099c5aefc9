// Action list files on disk: read whole, and saved so that a failure never
// loses what was there. The rules are portable (action_list_storage.cpp);
// each platform gives the few file calls they stand on
// (action_list_storage_posix.cpp, action_list_storage_win32.cpp).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace action_list_storage {

// No real list comes near this (about a million entries): a larger file is
// refused before it is read, and a larger list before it is written.
inline constexpr std::size_t kLargestFile = std::size_t{64} << 20;

struct FileBytes {
  std::string bytes;
  bool whole = true;  // false: a read error or a shrinking file cut it short after these bytes
};

// The content of a regular file of at most kLargestFile bytes. Nothing when
// it cannot be opened or is no such file (a folder, a pipe, a device); the
// open never waits for a partner, as a pipe's would.
std::optional<FileBytes> ReadFile(const std::string& path);

// A file's bytes handed to a save as they are made: `size` in all, each call
// of `next` giving the piece that follows (valid until the next call), empty
// after the last. A save writes each piece before it asks for the next, so
// that the disk may take the first while the rest are made.
struct Pieces {
  std::size_t size = 0;
  std::function<std::string_view()> next;
};

// Saves `bytes` as the whole file at `path`; returns only once the target holds its whole old
// or its whole new content (locks released, temporary files gone). False: nothing changed,
// also when the pieces do not come to their size.
bool SaveFile(const std::string& path, const Pieces& bytes);
bool SaveFile(const std::string& path, std::string_view bytes);

}  // namespace action_list_storage
