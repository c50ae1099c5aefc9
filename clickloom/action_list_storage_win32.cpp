// The file calls of the storage on Windows, the wide Win32 ones alone. A new
// file takes the target's place through ReplaceFileW, which gives it the
// target's ACL, attributes and short name; a save in place locks the file
// with LockFileEx. Paths beyond MAX_PATH get the \\?\ prefix.
#include <windows.h>

#include <algorithm>
#include <utility>

#include "clickloom/action_list_storage.hpp"
#include "clickloom/action_list_storage_system.hpp"

namespace action_list_storage {
namespace {

constexpr int kNewNameAttempts = 100;
constexpr DWORD kReadBlock = DWORD{1} << 16;
constexpr DWORD kLockPollMilliseconds = 10;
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

class FileReadSource final : public ReadSource {
 public:
  explicit FileReadSource(Handle file) : file_(std::move(file)) {}
  std::size_t size() const override { return size_of(file_.get()); }
  bool read(std::size_t limit, std::string& bytes) override {
    return read_all(file_.get(), limit, bytes);
  }

 private:
  Handle file_;
};

class FileSaveTarget final : public SaveTarget {
 public:
  explicit FileSaveTarget(const std::string& path) { facts_.kind = open(path); }
  ~FileSaveTarget() override {
    if (locked_) {
      OVERLAPPED whole{};
      UnlockFileEx(file_.get(), 0, MAXDWORD, MAXDWORD, &whole);
    }
  }

  Facts facts() const override { return facts_; }

  // Made with its folder's permissions; ReplaceFileW gives it the target's.
  bool MakeNewFile(bool) override {
    static unsigned long long counter = GetTickCount64() ^ GetCurrentProcessId();
    std::wstring name = path_.substr(0, path_.rfind(L'\\') + 1) + L"~clickloom-00000000.tmp";
    const std::size_t last_digit = name.size() - 5;
    for (int attempt = 0; attempt < kNewNameAttempts; ++attempt) {
      unsigned long long number = ++counter;
      for (std::size_t at = last_digit; at > last_digit - 8; --at, number /= 10) {
        name[at] = static_cast<wchar_t>(L'0' + number % 10);
      }
      new_file_ = Handle(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
      if (new_file_) new_path_ = name;
      if (new_file_ || GetLastError() != ERROR_FILE_EXISTS) return static_cast<bool>(new_file_);
    }
    return false;
  }

  bool GiveNewFileAllOfTarget() override { return true; }  // ReplaceFileW does, when it moves

  bool AppendToNewFile(std::string_view bytes) override {
    std::size_t written = 0;
    return write_all(new_file_.get(), bytes, written);
  }

  bool FlushNewFile() override { return FlushFileBuffers(new_file_.get()) != 0; }

  bool MoveNewFileIn() override {
    new_file_.reset();  // a file open here cannot be moved
    file_.reset();
    const bool moved =
        facts_.kind == Kind::kFile
            ? ReplaceFileW(path_.c_str(), new_path_.c_str(), nullptr,
                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
            : MoveFileExW(new_path_.c_str(), path_.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    if (moved) new_path_.clear();
    return moved;
  }

  void RemoveNewFile() override {
    new_file_.reset();
    if (!new_path_.empty()) DeleteFileW(new_path_.c_str());
    new_path_.clear();
  }

  bool LockTarget() override {
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(kLockWait.count());
    for (;;) {
      OVERLAPPED whole{};
      if (LockFileEx(file_.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                     MAXDWORD, &whole)) {
        locked_ = true;
        return true;
      }
      if (GetLastError() != ERROR_LOCK_VIOLATION || GetTickCount64() >= until) return false;
      Sleep(kLockPollMilliseconds);
    }
  }

  bool ReadTarget(std::size_t limit, std::string& bytes) override {
    return seek(file_.get(), 0) && read_all(file_.get(), limit, bytes);
  }

  bool WriteTarget(std::size_t offset, std::string_view bytes, std::size_t& written) override {
    return (facts_.kind == Kind::kDevice || seek(file_.get(), offset)) &&
           write_all(file_.get(), bytes, written);
  }

  bool CutTarget(std::size_t size) override {
    return seek(file_.get(), size) && SetEndOfFile(file_.get());
  }

  bool FlushTarget() override {
    return facts_.kind == Kind::kDevice || FlushFileBuffers(file_.get()) != 0;
  }

 private:
  Kind open(const std::string& utf8_path) {
    if (utf8_path.empty() || utf8_path.ends_with('\\') || utf8_path.ends_with('/')) {
      return Kind::kRefused;
    }
    path_ = full_path(utf8_path);
    const DWORD attributes = GetFileAttributesW(path_.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      // A missing folder, say, is refused.
      return GetLastError() == ERROR_FILE_NOT_FOUND ? Kind::kMissing : Kind::kRefused;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Kind::kRefused;
    facts_.writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    if (!facts_.writable) return Kind::kFile;

    // Opening it for writing tells whether this user may write it. Another
    // save may open it too: the lock of a save in place keeps them apart.
    file_ = Handle(CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_) return Kind::kRefused;
    const DWORD type = GetFileType(file_.get());
    if (type == FILE_TYPE_CHAR) return Kind::kDevice;  // such as NUL, which takes the bytes
    BY_HANDLE_FILE_INFORMATION information;
    if (type != FILE_TYPE_DISK || !GetFileInformationByHandle(file_.get(), &information)) {
      return Kind::kRefused;
    }
    facts_.one_link = information.nNumberOfLinks == 1;
    return Kind::kFile;
  }

  Facts facts_;
  std::wstring path_;
  Handle file_;  // the target, once opened
  bool locked_ = false;
  Handle new_file_;
  std::wstring new_path_;  // the new file beside the target, while it is there
};

}  // namespace

std::unique_ptr<ReadSource> OpenToRead(const std::string& path) {
  Handle file(CreateFileW(full_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return nullptr;
  return std::make_unique<FileReadSource>(std::move(file));
}

std::unique_ptr<SaveTarget> OpenSaveTarget(const std::string& path) {
  return std::make_unique<FileSaveTarget>(path);
}

}  // namespace action_list_storage
