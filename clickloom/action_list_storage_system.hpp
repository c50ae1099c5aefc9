// The file calls that the portable storage rules stand on, one set per
// platform. An interface rather than a choice at link time: the save rules'
// table test runs them against a fake file system.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "clickloom/action_list_storage.hpp"

namespace action_list_storage {

// How long a save in place waits for another save of the same file.
inline constexpr std::chrono::milliseconds kLockWait{2000};

// A file opened to be read whole.
class ReadSource {
 public:
  virtual ~ReadSource() = default;
  virtual std::size_t size() const = 0;  // as the file system tells it when opened
  // Reads to the end, at most `limit` bytes (one more tells that the file is
  // larger). False on a read error, with what was read so far.
  virtual bool read(std::size_t limit, std::string& bytes) = 0;
};
// Nothing when `path` is no regular file, or cannot be opened.
std::unique_ptr<ReadSource> OpenToRead(const std::string& path);

// The target of one save, as the platform found it; closing it releases its
// lock. It removes nothing itself: the rules remove the new file they made.
class SaveTarget {
 public:
  enum class Kind {
    kRefused,  // no folder, a folder, a pipe, a name that may not be used...
    kMissing,  // no file yet: the name of a new one in a folder that exists
    kFile,     // an existing regular file, opened
    kDevice,   // a device that takes bytes, such as /dev/null
  };
  struct Facts {
    Kind kind = Kind::kRefused;
    bool writable = false;  // its mode or attributes let it be written
    bool one_link = true;   // no other name shares its content
  };

  virtual ~SaveTarget() = default;
  virtual Facts facts() const = 0;

  // A new, empty file beside the target under a name no file has: private
  // (mode 0600) to take an existing file's place, else as any new file is made.
  virtual bool MakeNewFile(bool private_to_owner) = 0;
  // Gives the new file what the target has (owner, group, mode, ACL,
  // attributes); false when it cannot have all of it.
  virtual bool GiveNewFileAllOfTarget() = 0;
  virtual bool AppendToNewFile(std::string_view bytes) = 0;
  virtual bool FlushNewFile() = 0;
  // Moves the new file to the target's name, over the target, for good.
  virtual bool MoveNewFileIn() = 0;
  virtual void RemoveNewFile() = 0;

  // The target itself, for a save in place, under a lock kept until closed.
  virtual bool LockTarget() = 0;  // waits up to kLockWait for another save's lock
  virtual bool ReadTarget(std::size_t limit, std::string& bytes) = 0;  // as ReadSource::read
  // Counts in `written` what reached the file, a failed write's part included.
  virtual bool WriteTarget(std::size_t offset, std::string_view bytes, std::size_t& written) = 0;
  virtual bool CutTarget(std::size_t size) = 0;
  virtual bool FlushTarget() = 0;
};
// Never nothing: a target that cannot be saved is of kind kRefused.
std::unique_ptr<SaveTarget> OpenSaveTarget(const std::string& path);

// The save rules over a target: a new file moved into place where the target
// lets it, else in place with the old bytes put back if a write fails.
bool SaveTo(SaveTarget& target, const Pieces& bytes);
bool SaveTo(SaveTarget& target, std::string_view bytes);

}  // namespace action_list_storage
