// Action list files on Windows, through the wide Win32 file calls alone. A
// save writes a complete new file beside the target and swaps it in with
// ReplaceFileW, which keeps the target's ACL, attributes and short name; a
// target with several hard links, or in a folder that takes no new file, is
// written in place with its old bytes kept to put back. Paths beyond
// MAX_PATH get the \\?\ prefix.
#include <windows.h>

#include <algorithm>
#include <utility>

#include "clickloom/action_list_storage.hpp"
#include "clickloom/action_list_storage_target.hpp"

namespace action_list_storage {
namespace {

constexpr int kNewNameAttempts = 100;
constexpr DWORD kReadBlock = DWORD{1} << 16;
constexpr std::wstring_view kLongPathPrefix = L"\\\\?\\";

class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() { reset(); }
  Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  void reset() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

std::wstring widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

// The full path, with the prefix that lifts MAX_PATH where it is needed.
std::wstring full_path(const std::string& utf8) {
  const std::wstring path = widen(utf8);
  std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD length =
      GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return path;
  full.resize(length);
  // The folder's own limit is 12 characters below MAX_PATH.
  if (full.size() < MAX_PATH - 12 || full.starts_with(kLongPathPrefix)) return full;
  if (full.starts_with(L"\\\\")) return std::wstring(kLongPathPrefix) + L"UNC" + full.substr(1);
  return std::wstring(kLongPathPrefix) + full;
}

// Counts in `written` what reached the file, a failed write's part included.
bool write_all(HANDLE file, std::string_view bytes, std::size_t& written) {
  while (!bytes.empty()) {
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD wrote = 0;
    const bool ok = WriteFile(file, bytes.data(), piece, &wrote, nullptr) != 0;
    written += wrote;
    if (!ok || wrote == 0) return false;
    bytes.remove_prefix(wrote);
  }
  return true;
}

bool seek(HANDLE file, std::size_t offset) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
}

// Reads to the end of the file, at most `limit` bytes (one more tells that
// the file is larger). False on a read error, with what was read so far.
bool read_all(HANDLE file, std::size_t limit, std::string& bytes) {
  std::size_t got = 0;
  bool ok = true;
  while (got <= limit) {
    if (got == bytes.size()) bytes.resize(std::min(limit + 1, got + kReadBlock));
    const auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, kReadBlock));
    DWORD read_now = 0;
    if (!::ReadFile(file, bytes.data() + got, want, &read_now, nullptr)) {
      ok = false;
      break;
    }
    if (read_now == 0) break;
    got += read_now;
  }
  bytes.resize(got);
  return ok;
}

std::size_t size_of(HANDLE file) {
  LARGE_INTEGER size;
  return GetFileSizeEx(file, &size) ? static_cast<std::size_t>(size.QuadPart) : 0;
}

// A new file in the folder of `target` under a short name that no file has.
Handle make_new_file(const std::wstring& target, std::wstring& name) {
  const std::wstring folder = target.substr(0, target.rfind(L'\\') + 1);
  static unsigned long long counter = GetTickCount64() ^ GetCurrentProcessId();
  for (int attempt = 0; attempt < kNewNameAttempts; ++attempt) {
    name = folder + L"~clickloom-" + std::to_wstring(++counter % 100000000) + L".tmp";
    Handle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return Handle();
}

}  // namespace

struct FileSave::Target {
  std::wstring path;
  Handle file;            // where the bytes go
  std::wstring new_path;  // the new file beside the target; empty when in place
  bool replaces = false;  // the new file takes an existing target's place
  bool in_place = false;  // writing over the target itself
  std::string old_bytes;  // in place: the target's content before the save
  std::size_t written = 0;
  bool finished = false;

  ~Target() {
    if (finished) return;
    if (!new_path.empty()) {
      file.reset();
      DeleteFileW(new_path.c_str());
    }
    if (in_place) put_back_old_bytes();
  }

  // Only what was overwritten is written again: those places took bytes
  // before, so they take them again, on a full disk too.
  void put_back_old_bytes() const {
    const std::string_view overwritten =
        std::string_view(old_bytes).substr(0, std::min(written, old_bytes.size()));
    std::size_t put_back = 0;
    if (seek(file.get(), 0) && write_all(file.get(), overwritten, put_back) &&
        seek(file.get(), old_bytes.size()) && SetEndOfFile(file.get())) {
      FlushFileBuffers(file.get());
    }
  }
};

namespace {

std::unique_ptr<FileSave::Target> open_target(const std::string& utf8_path) {
  if (utf8_path.empty() || utf8_path.ends_with('\\') || utf8_path.ends_with('/')) return nullptr;
  auto target = std::make_unique<FileSave::Target>();
  target->path = full_path(utf8_path);
  const DWORD attributes = GetFileAttributesW(target->path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return nullptr;  // a missing folder, say
    target->file = make_new_file(target->path, target->new_path);
    return target->file ? std::move(target) : nullptr;
  }
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) return nullptr;

  // Opening it for writing tells whether this user may write it.
  Handle existing(CreateFileW(target->path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!existing) return nullptr;
  const DWORD type = GetFileType(existing.get());
  if (type == FILE_TYPE_CHAR) {  // a device such as NUL takes the bytes
    target->file = std::move(existing);
    return target;
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (type != FILE_TYPE_DISK || !GetFileInformationByHandle(existing.get(), &information)) {
    return nullptr;
  }
  if (information.nNumberOfLinks == 1) {
    target->file = make_new_file(target->path, target->new_path);
    target->replaces = static_cast<bool>(target->file);
    if (target->replaces) return target;
  }

  // In place, with the old bytes kept to put back.
  if (size_of(existing.get()) > kLargestFile ||
      !read_all(existing.get(), kLargestFile, target->old_bytes) || !seek(existing.get(), 0)) {
    return nullptr;
  }
  target->file = std::move(existing);
  target->in_place = true;
  return target;
}

}  // namespace

FileSave::FileSave(const std::string& path)
    : target_(open_target(path)), failed_(target_ == nullptr) {}
FileSave::~FileSave() = default;

bool WriteOut(FileSave::Target& target, std::string_view bytes) {
  return write_all(target.file.get(), bytes, target.written);
}

bool Finish(FileSave::Target& target) {
  HANDLE file = target.file.get();
  if (target.in_place && !SetEndOfFile(file)) return false;
  if (GetFileType(file) == FILE_TYPE_DISK && !FlushFileBuffers(file)) return false;
  if (!target.new_path.empty()) {
    target.file.reset();  // a file open here cannot be moved
    const bool moved = target.replaces
                           ? ReplaceFileW(target.path.c_str(), target.new_path.c_str(), nullptr,
                                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                           : MoveFileExW(target.new_path.c_str(), target.path.c_str(),
                                         MOVEFILE_WRITE_THROUGH) != 0;
    if (!moved) return false;
    target.new_path.clear();
  }
  target.finished = true;
  return true;
}

std::optional<FileBytes> ReadFile(const std::string& path) {
  const Handle file(CreateFileW(full_path(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file || GetFileType(file.get()) != FILE_TYPE_DISK || size_of(file.get()) > kLargestFile) {
    return std::nullopt;
  }
  FileBytes content;
  content.bytes.reserve(size_of(file.get()) + 1);
  content.whole = read_all(file.get(), kLargestFile, content.bytes);
  if (content.bytes.size() > kLargestFile) return std::nullopt;  // it grew while read
  return content;
}

}  // namespace action_list_storage
