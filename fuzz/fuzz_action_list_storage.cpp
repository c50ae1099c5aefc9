// The storage of list files on a real file system, in a folder of its own:
// whatever the target (missing, a file, a link to one, a dangling link, a
// read-only file, a file with two hard links), its mode and the bytes, a save
// that succeeds leaves exactly the new bytes, and one that fails leaves
// exactly the old ones; nothing else is ever left in the folder.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "clickloom/action_list_storage.hpp"
#include "fuzz/fuzz_check.hpp"

namespace {

namespace fs = std::filesystem;
using action_list_storage::SaveFile;

enum class Target { Missing, File, LinkToFile, DanglingLink, ReadOnly, HardLinked, kCount };

const fs::path& folder() {
  static const fs::path made = [] {
    std::string pattern = (fs::temp_directory_path() / "clickloom-fuzz-XXXXXX").string();
    return fs::path(mkdtemp(pattern.data()));
  }();
  static const bool removed_at_exit = std::atexit([] {
                                        std::error_code error;
                                        fs::remove_all(folder(), error);
                                      }) == 0;
  (void)removed_at_exit;
  return made;
}

std::string read_whole(const fs::path& path) {
  const auto read = action_list_storage::ReadFile(path.string());
  fuzz::require(read && read->whole, "a file that is there reads whole");
  return read->bytes;
}

std::vector<std::string> names() {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder()))
    found.push_back(entry.path().filename());
  std::sort(found.begin(), found.end());
  return found;
}

void write_plain(const fs::path& path, std::string_view bytes) {
  fuzz::require(SaveFile(path.string(), bytes), "a plain file is saved");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const auto target = static_cast<Target>(data[0] % static_cast<int>(Target::kCount));
  const mode_t mode = 0600 | (data[1] & 077);
  // data[2] and data[3] are unused, so that the seeds keep their layout.
  const std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::string_view old_bytes = rest.substr(0, rest.size() / 2);
  const std::string_view new_bytes = rest.substr(rest.size() / 2);

  fs::remove_all(folder());
  fs::create_directory(folder());
  const fs::path file = folder() / "list.cla";
  const fs::path saved_as =
      target == Target::LinkToFile || target == Target::DanglingLink ? folder() / "link.cla" : file;
  if (target != Target::Missing && target != Target::DanglingLink) {
    write_plain(file, old_bytes);
    chmod(file.c_str(), target == Target::ReadOnly ? 0444 : mode);
  }
  if (saved_as != file) fs::create_symlink("list.cla", saved_as);
  if (target == Target::HardLinked) fs::create_hard_link(file, folder() / "other.cla");
  const std::vector<std::string> before = names();
  const bool existed = fs::exists(file);

  const bool saved = SaveFile(saved_as.string(), new_bytes);

  fuzz::require(names() == before ||
                    (!existed && names() == std::vector<std::string>{"list.cla"}) ||
                    (!existed && target == Target::DanglingLink &&
                     names() == std::vector<std::string>{"link.cla", "list.cla"}),
                "nothing but the target is left in the folder");
  if (target == Target::ReadOnly) fuzz::require(!saved, "a read-only file is not saved");
  if (saved) {
    fuzz::require(read_whole(file) == new_bytes, "a committed save leaves the new bytes");
    if (target == Target::HardLinked) {
      fuzz::require(read_whole(folder() / "other.cla") == new_bytes, "hard links stay one file");
    }
  } else if (existed) {
    fuzz::require(read_whole(file) == old_bytes, "a save not made leaves the old bytes");
  } else {
    fuzz::require(!fs::exists(file), "a save not made makes no file");
  }
  if (existed) {
    struct stat status {};
    stat(file.c_str(), &status);
    fuzz::require((status.st_mode & 07777) == (target == Target::ReadOnly ? 0444 : mode),
                  "the target keeps its mode");
  }
  fuzz::require(saved_as == file || fs::is_symlink(saved_as), "a link stays a link");
  return 0;
}
