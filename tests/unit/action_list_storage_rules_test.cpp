// The save rules over a fake file system, one row per kind of target and
// what the system lets a save do: replaced by a new file, written in place,
// or refused; and after each, the target whole (old or new) and no new file
// left beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "clickloom/action_list_storage.hpp"
#include "clickloom/action_list_storage_system.hpp"

namespace {

using action_list_storage::SaveTarget;
using Kind = SaveTarget::Kind;

constexpr const char* kOld = "the old content of the list";

enum class Outcome { kReplaced, kInPlace, kRefused };

struct System {
  bool folder_takes_new_file = true;
  bool gives_all_of_target = true;  // false: another owner, a group not ours...
  bool locked_by_another_save = false;
  bool target_readable = true;
  std::size_t room = 1000;  // bytes the disk takes before it is full
  // The first write of the target that reaches this offset ends there with an I/O error.
  std::size_t io_error_at = std::string::npos;
  bool flush_fails = false;  // every flush of the target, as on a disk gone bad
};

// One file system holding the target and, while a save runs, the new file.
class FakeTarget final : public SaveTarget {
 public:
  FakeTarget(Facts facts, System system) : facts_(facts), system_(system) {
    if (facts.kind == Kind::kFile || facts.kind == Kind::kDevice) target = kOld;
  }
  Facts facts() const override { return facts_; }

  bool MakeNewFile(bool private_to_owner) override {
    if (!system_.folder_takes_new_file || new_file) return false;
    new_file = "";
    made_private = private_to_owner;
    return true;
  }
  bool GiveNewFileAllOfTarget() override { return new_file && system_.gives_all_of_target; }
  bool AppendToNewFile(std::string_view bytes) override {
    std::size_t written = 0;
    return new_file && take(*new_file, new_file->size(), bytes, written);
  }
  bool FlushNewFile() override { return new_file.has_value(); }
  bool MoveNewFileIn() override {
    if (!new_file) return false;
    target = std::move(new_file);
    new_file.reset();
    moved_in = true;
    return true;
  }
  void RemoveNewFile() override { new_file.reset(); }

  bool LockTarget() override {
    locked = !system_.locked_by_another_save;
    return locked;
  }
  bool ReadTarget(std::size_t limit, std::string& bytes) override {
    if (!system_.target_readable || !locked) return false;
    bytes = target->substr(0, limit + 1);
    return true;
  }
  bool WriteTarget(std::size_t offset, std::string_view bytes, std::size_t& written) override {
    if (facts_.kind == Kind::kFile && !locked) return false;
    if (offset + bytes.size() > system_.io_error_at) {
      const std::size_t before_error = system_.io_error_at - std::min(offset, system_.io_error_at);
      system_.io_error_at = std::string::npos;
      take(*target, offset, bytes.substr(0, before_error), written);
      return false;
    }
    return take(*target, offset, bytes, written);
  }
  bool CutTarget(std::size_t size) override {
    target->resize(size);
    return true;
  }
  bool FlushTarget() override { return !system_.flush_fails; }

  std::optional<std::string> target;
  std::optional<std::string> new_file;
  bool made_private = false;
  bool locked = false;
  bool moved_in = false;

 private:
  // Writes what the disk has room for, from `offset` within the file:
  // overwriting takes no room, growing the file does.
  bool take(std::string& file, std::size_t offset, std::string_view bytes, std::size_t& written) {
    const std::size_t used = (target ? target->size() : 0) + (new_file ? new_file->size() : 0);
    const std::size_t free = system_.room > used ? system_.room - used : 0;
    const std::string_view fits = bytes.substr(0, file.size() - offset + free);
    if (file.size() < offset + fits.size()) file.resize(offset + fits.size());
    file.replace(offset, fits.size(), fits);
    written += fits.size();
    return fits.size() == bytes.size();
  }

  Facts facts_;
  System system_;
};

struct Row {
  const char* what;
  SaveTarget::Facts facts;
  System system;
  Outcome expected;
  std::size_t new_size = 40;  // longer than the old content: the disk must take more
};

constexpr SaveTarget::Facts kRefusedName{Kind::kRefused, false, true};
constexpr SaveTarget::Facts kMissing{Kind::kMissing, false, true};
constexpr SaveTarget::Facts kFile{Kind::kFile, true, true};
constexpr SaveTarget::Facts kReadOnlyFile{Kind::kFile, false, true};
constexpr SaveTarget::Facts kHardLinked{Kind::kFile, true, false};

const Row kRows[] = {
    {"a new file in a folder that takes it", kMissing, {}, Outcome::kReplaced},
    {"a new file in a folder that takes none",
     kMissing,
     {.folder_takes_new_file = false},
     Outcome::kRefused},
    {"a new file on a disk that fills up", kMissing, {.room = 2}, Outcome::kRefused},
    {"a file the new one can stand for", kFile, {}, Outcome::kReplaced},
    {"a file the new one cannot stand for",
     kFile,
     {.gives_all_of_target = false},
     Outcome::kInPlace},
    {"a file in a folder that takes no new file",
     kFile,
     {.folder_takes_new_file = false},
     Outcome::kInPlace},
    {"a file with hard links, even where a new file could be made",
     kHardLinked,
     {},
     Outcome::kInPlace},
    {"a read-only file", kReadOnlyFile, {}, Outcome::kRefused},
    {"a read-only file with hard links", {Kind::kFile, false, false}, {}, Outcome::kRefused},
    {"a disk that fills up while the new file is written", kFile, {.room = 30}, Outcome::kRefused},
    {"in place, while another save holds the file",
     kHardLinked,
     {.locked_by_another_save = true},
     Outcome::kRefused},
    {"in place, a file that may be written but not read",
     kHardLinked,
     {.target_readable = false},
     Outcome::kRefused},
    {"in place, a disk that fills up during the write",
     kHardLinked,
     {.room = 0},
     Outcome::kRefused},
    {"in place, a shorter list, where the old one's end must go",
     kHardLinked,
     {.room = 0},
     Outcome::kInPlace,
     3},
    {"in place, a shorter list whose flush fails after the cut",
     kHardLinked,
     {.flush_fails = true},
     Outcome::kRefused,
     3},
    {"in place, an I/O error partway through the old bytes",
     kHardLinked,
     {.io_error_at = 10},
     Outcome::kRefused},
    {"in place, a shorter list with an I/O error partway through the old bytes",
     kHardLinked,
     {.io_error_at = 2},
     Outcome::kRefused,
     3},
    {"a name that cannot be saved", kRefusedName, {}, Outcome::kRefused},
};

// `bytes` handed over `piece_size` at a time, or with their last byte missing
// or one byte too many.
enum class Count { kTrue, kShort, kLong };
action_list_storage::Pieces in_pieces(std::string_view bytes, std::size_t piece_size,
                                      Count count = Count::kTrue) {
  const std::string made = count == Count::kShort  ? std::string(bytes.substr(0, bytes.size() - 1))
                           : count == Count::kLong ? std::string(bytes) + 'x'
                                                   : std::string(bytes);
  return {bytes.size(), [made, piece_size, at = std::size_t{0}]() mutable {
            const std::string_view piece = std::string_view(made).substr(at, piece_size);
            at += piece.size();
            return piece;
          }};
}

template <typename Save>
void expect_each_row(Save save) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    const std::string bytes(row.new_size, 'n');
    FakeTarget target(row.facts, row.system);
    const std::optional<std::string> before = target.target;
    const bool saved = save(target, bytes);
    EXPECT_EQ(!saved            ? Outcome::kRefused
              : target.moved_in ? Outcome::kReplaced
                                : Outcome::kInPlace,
              row.expected);
    EXPECT_EQ(target.target, saved ? std::optional(bytes) : before);
    EXPECT_FALSE(target.new_file) << "a new file is left beside the target";
    if (target.moved_in) {  // private while written in place of a file; a new list as any file
      EXPECT_EQ(target.made_private, row.facts.kind == Kind::kFile);
    }
  }
}

TEST(ActionListStorageRules, EachKindOfTargetIsReplacedWrittenInPlaceOrRefused) {
  expect_each_row([](SaveTarget& target, std::string_view bytes) {
    return action_list_storage::SaveTo(target, bytes);
  });
}

// Bytes made as they are written keep every rule: a failure in a later piece
// puts back what the earlier ones overwrote.
TEST(ActionListStorageRules, BytesInPiecesKeepTheSameRules) {
  expect_each_row([](SaveTarget& target, std::string_view bytes) {
    return action_list_storage::SaveTo(target, in_pieces(bytes, 3));
  });
}

// Pieces that do not come to the size they were given as fail before the
// target changes: its old bytes stay, or come back in place.
TEST(ActionListStorageRules, PiecesShortOfTheirSizeOrBeyondItSaveNothing) {
  for (const SaveTarget::Facts facts : {kMissing, kFile, kHardLinked}) {
    for (const Count count : {Count::kShort, Count::kLong}) {
      SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(facts.kind) << ", links "
                                        << facts.one_link << ", count " << static_cast<int>(count));
      FakeTarget target(facts, {});
      const std::optional<std::string> before = target.target;
      EXPECT_FALSE(action_list_storage::SaveTo(target, in_pieces(std::string(40, 'n'), 8, count)));
      EXPECT_EQ(target.target, before);
      EXPECT_FALSE(target.new_file);
    }
  }
}

TEST(ActionListStorageRules, ADeviceTakesTheBytesAsTheyCome) {
  FakeTarget null_device({Kind::kDevice, true, true}, {});
  EXPECT_TRUE(action_list_storage::SaveTo(null_device, "new"));
  FakeTarget full_device({Kind::kDevice, true, true}, {.room = 0});
  EXPECT_FALSE(action_list_storage::SaveTo(full_device, std::string(100, 'x')));
}

}  // namespace
