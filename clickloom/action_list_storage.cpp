// The storage rules, the same on every platform: when a save may replace the
// target by a new file and when it writes in place, how the old bytes are put
// back, and what a read that did not get the whole file says.
#include "clickloom/action_list_storage.hpp"

#include <algorithm>

#include "clickloom/action_list_storage_system.hpp"

namespace action_list_storage {
namespace {

using Kind = SaveTarget::Kind;

// A new file written whole, flushed, then moved into place; gone on failure.
bool fill_and_move_in(SaveTarget& target, std::string_view bytes) {
  if (target.AppendToNewFile(bytes) && target.FlushNewFile() && target.MoveNewFileIn()) return true;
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
bool save_in_place(SaveTarget& target, std::string_view bytes) {
  std::string old_bytes;
  if (!target.LockTarget() || !target.ReadTarget(kLargestFile, old_bytes) ||
      old_bytes.size() > kLargestFile) {
    return false;
  }
  std::size_t written = 0;
  if (!target.WriteTarget(0, bytes, written)) {
    put_back(target, old_bytes, written);
    return false;
  }
  if (target.CutTarget(bytes.size()) && target.FlushTarget()) return true;
  // The cut may have taken the old end too: all of the old bytes go back.
  put_back(target, old_bytes, old_bytes.size());
  return false;
}

}  // namespace

bool SaveTo(SaveTarget& target, std::string_view bytes) {
  const SaveTarget::Facts facts = target.facts();
  switch (facts.kind) {
    case Kind::kRefused:
      return false;
    case Kind::kDevice: {
      std::size_t written = 0;
      return target.WriteTarget(0, bytes, written) && target.FlushTarget();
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

bool SaveFile(const std::string& path, std::string_view bytes) {
  if (bytes.size() > kLargestFile) return false;  // Load would refuse the file
  return SaveTo(*OpenSaveTarget(path), bytes);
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
