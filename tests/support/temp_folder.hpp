// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tests {

// Binary mode keeps line ends and NUL bytes as they are. A file that cannot be opened reads as
// empty, just like an empty one.
inline std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "clickloom-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so it needs the writable buffer of `pattern`.
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
      // A test may have taken rights away, and a folder without them could not be emptied. Each
      // folder gets them back before the iterator steps into it.
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

  // Writes a file of the folder and returns its path.
  std::string file(const std::string& name, const std::string& bytes) const {
    const std::string path = path_ + "/" + name;
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the caller gets its path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    // The system lists a folder in no particular order; sorting lets tests compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

}  // namespace tests
