// Reading and safely replacing action list files on disk.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "clickloom/core/action_list_file.hpp"

namespace action_list_file {
namespace {

namespace fs = std::filesystem;

fs::path to_path(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

bool write_all(const fs::path& path, std::string_view bytes, std::ios::openmode mode) {
  std::ofstream out(path, std::ios::binary | mode);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

// A name beside `target` that no file has yet.
fs::path fresh_sibling(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  while (true) {
    fs::path candidate = target;
    candidate += ".saving-" + std::to_string(stamp) + "-" + std::to_string(counter++);
    std::error_code error;
    if (!fs::exists(candidate, error) && !error) return candidate;
  }
}

bool may_be_written(const fs::path& existing) {
  std::error_code error;
  const fs::perms perms = fs::status(existing, error).permissions();
  if (error || (perms & fs::perms::owner_write) == fs::perms::none) return false;
  // Opening to append tells whether this user may write it, and changes nothing.
  std::ofstream probe(existing, std::ios::binary | std::ios::app);
  return static_cast<bool>(probe);
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& path) {
  const fs::path file = to_path(path);
  std::error_code error;
  if (fs::is_directory(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(content).str();
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
  std::error_code error;
  fs::path target = to_path(path);
  // A link is followed, so the file it names is replaced and the link kept.
  // (A name that does not exist yet reports an error here, and is no link.)
  if (fs::is_symlink(fs::symlink_status(target, error))) {
    target = fs::canonical(target, error);
    if (error) return false;
  }

  const fs::file_status status = fs::status(target, error);
  const bool exists = fs::exists(status);
  if (error && exists) return false;
  if (exists && fs::is_directory(status)) return false;
  if (exists && !may_be_written(target)) return false;
  // A device or pipe cannot be replaced by a file: write to it in place.
  if (exists && !fs::is_regular_file(status)) return write_all(target, bytes, std::ios::out);

  const fs::path fresh = fresh_sibling(target);
  if (!write_all(fresh, bytes, std::ios::out | std::ios::trunc)) {
    fs::remove(fresh, error);
    return false;
  }
  if (exists) fs::permissions(fresh, status.permissions(), error);
  fs::rename(fresh, target, error);
  if (error) {
    fs::remove(fresh, error);
    return false;
  }
  return true;
}

}  // namespace action_list_file
