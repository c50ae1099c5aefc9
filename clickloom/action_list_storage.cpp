// The storage rules, the same on every platform: when a save may replace the
// target by a new file and when it writes in place, how the old bytes are put
// back, and what a read that did not get the whole file says.
#include "clickloom/action_list_storage.hpp"

#include <algorithm>
#include <utility>

#include "clickloom/action_list_storage_system.hpp"

namespace action_list_storage {
namespace {

using Kind = SaveTarget::Kind;

// Hands each piece to `take` with the offset it goes to; false at the first
// piece refused, or when the pieces do not come to their size.
template <typename Take>
bool each_piece(const Pieces& bytes, Take take) {
  std::size_t offset = 0;
  for (std::string_view piece = bytes.next(); !piece.empty(); piece = bytes.next()) {
    if (piece.size() > bytes.size - offset || !take(offset, piece)) return false;
    offset += piece.size();
  }
  return offset == bytes.size;
}

// Writes the pieces over the target from its start; `written` counts what
// reached it, a failed write's part included.
bool write_over_target(SaveTarget& target, const Pieces& bytes, std::size_t& written) {
  return each_piece(bytes, [&](std::size_t offset, std::string_view piece) {
    return target.WriteTarget(offset, piece, written);
  });
}

// A new file written whole, flushed, then moved into place; gone on failure.
bool fill_and_move_in(SaveTarget& target, const Pieces& bytes) {
  if (each_piece(bytes, [&](std::size_t,
                            std::string_view piece) { return target.AppendToNewFile(piece); }) &&
      target.FlushNewFile() && target.MoveNewFileIn()) {
    return true;
  }
  target.RemoveNewFile();
  return false;
}

// What was overwritten is written again, or all of it once the file was cut:
// those offsets held the old bytes before, so they take them again, on a
// full disk or under a size limit too.
void put_back(SaveTarget& target, std::string_view old_bytes, std::size_t overwritten) {
  std::size_t written = 0;
  if (target.WriteTarget(0, old_bytes.substr(0, std::min(overwritten, old_bytes.size())),
                         written) &&
      target.CutTarget(old_bytes.size())) {
    target.FlushTarget();
  }
}

// Over the target itself, locked against another save of it, with its old
// bytes read first to put back.
bool save_in_place(SaveTarget& target, const Pieces& bytes) {
  std::string old_bytes;
  if (!target.LockTarget() || !target.ReadTarget(kLargestFile, old_bytes) ||
      old_bytes.size() > kLargestFile) {
    return false;
  }
  std::size_t written = 0;
  if (!write_over_target(target, bytes, written)) {
    put_back(target, old_bytes, written);
    return false;
  }
  if (target.CutTarget(bytes.size) && target.FlushTarget()) return true;
  // The cut may have taken the old end too: all of the old bytes go back.
  put_back(target, old_bytes, old_bytes.size());
  return false;
}

// Bytes that are all there already, as one piece.
Pieces whole(std::string_view bytes) {
  return {bytes.size(), [bytes, given = false]() mutable {
            return std::exchange(given, true) ? std::string_view() : bytes;
          }};
}

}  // namespace

bool SaveTo(SaveTarget& target, const Pieces& bytes) {
  const SaveTarget::Facts facts = target.facts();
  switch (facts.kind) {
    case Kind::kRefused:
      return false;
    case Kind::kDevice: {
      std::size_t written = 0;
      return write_over_target(target, bytes, written) && target.FlushTarget();
    }
    case Kind::kMissing:
      return target.MakeNewFile(/*private_to_owner=*/false) && fill_and_move_in(target, bytes);
    case Kind::kFile:
      break;
  }
  if (!facts.writable) return false;  // read-only, even for an administrator
  // A replacement would split hard links, so they are saved in place.
  if (facts.one_link && target.MakeNewFile(/*private_to_owner=*/true)) {
    if (target.GiveNewFileAllOfTarget()) return fill_and_move_in(target, bytes);
    target.RemoveNewFile();
  }
  return save_in_place(target, bytes);
}

bool SaveTo(SaveTarget& target, std::string_view bytes) { return SaveTo(target, whole(bytes)); }

bool SaveFile(const std::string& path, const Pieces& bytes) {
  if (bytes.size > kLargestFile) return false;  // Load would refuse the file
  return SaveTo(*OpenSaveTarget(path), bytes);
}

bool SaveFile(const std::string& path, std::string_view bytes) {
  return SaveFile(path, whole(bytes));
}

std::optional<FileBytes> ReadFile(const std::string& path) {
  const std::unique_ptr<ReadSource> file = OpenToRead(path);
  if (!file || file->size() > kLargestFile) return std::nullopt;
  const std::size_t size = file->size();
  FileBytes content;
  content.bytes.reserve(size + 1);
  const bool read = file->read(kLargestFile, content.bytes);
  if (content.bytes.size() > kLargestFile) return std::nullopt;  // it grew while read
  content.whole = read && content.bytes.size() >= size;          // else it shrank
  return content;
}

}  // namespace action_list_storage
