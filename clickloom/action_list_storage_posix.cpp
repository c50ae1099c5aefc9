// Action list files on a POSIX file system. Every open is non-blocking (a
// pipe would wait for a partner), every retry is bounded, and a save replaces
// the target by rename only when the new file can be given everything the
// old one had; otherwise it writes in place and can put the old bytes back.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <utility>

#include "clickloom/action_list_storage.hpp"
#include "clickloom/action_list_storage_target.hpp"

namespace action_list_storage {
namespace {

// As many links as the kernel itself follows in one path.
constexpr int kMostLinksFollowed = 40;
constexpr int kNewNameAttempts = 100;
constexpr std::size_t kReadBlock = std::size_t{1} << 16;

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Opens without waiting (a pipe's open would wait for a partner), then lets
// reads and writes block as usual.
Fd open_at_once(int folder, const char* name, int flags, mode_t mode = 0) {
  Fd fd(openat(folder, name, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode));
  if (fd) {
    const int status = fcntl(fd.get(), F_GETFL);
    if (status < 0 || fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) return Fd();
  }
  return fd;
}

// Counts in `written` what reached the file, a failed write's part included.
bool write_all(int fd, std::string_view bytes, std::size_t& written) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
    written += static_cast<std::size_t>(wrote);
  }
  return true;
}

bool pwrite_all(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t wrote = pwrite(fd, bytes.data(), bytes.size(), offset);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
    offset += wrote;
  }
  return true;
}

// Reads to the end of the file, at most `limit` bytes (one more tells that
// the file is larger). False on a read error, with what was read so far.
bool read_all(int fd, std::size_t limit, std::string& bytes) {
  std::size_t got = 0;
  bool ok = true;
  while (got <= limit) {
    if (got == bytes.size()) bytes.resize(std::min(limit + 1, got + kReadBlock));
    const ssize_t read_now = read(fd, bytes.data() + got, bytes.size() - got);
    if (read_now < 0 && errno == EINTR) continue;
    if (read_now <= 0) {
      ok = read_now == 0;
      break;
    }
    got += static_cast<std::size_t>(read_now);
  }
  bytes.resize(got);
  return ok;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The file that `path` names once its links are followed; a dangling link
// names the file it points to. Nothing for a loop of links or a path whose
// folders cannot be searched.
std::optional<std::string> follow_links(std::string path) {
  for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) {
      return errno == ENOENT ? std::optional(path) : std::nullopt;
    }
    if (!S_ISLNK(status.st_mode)) return path;
    std::string link(static_cast<std::size_t>(status.st_size) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<std::size_t>(length) >= link.size()) return std::nullopt;
    link.resize(static_cast<std::size_t>(length));
    path = link.starts_with('/') ? link : folder_of(path) + "/" + link;
  }
  return std::nullopt;
}

// A new file of mode 0600 in `folder` under a short name that no file has.
Fd make_new_file(int folder, std::string& name) {
  static std::mt19937_64 random(static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ getpid()));
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < kNewNameAttempts; ++attempt) {
    name = ".clickloom-";
    for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    Fd fd = open_at_once(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd || errno != EEXIST) return fd;
  }
  return Fd();
}

bool copy_attribute(int from, int to, const char* name) {
  const ssize_t length = fgetxattr(from, name, nullptr, 0);
  if (length < 0) return false;
  std::string value(static_cast<std::size_t>(length), '\0');
  return fgetxattr(from, name, value.data(), value.size()) == length &&
         fsetxattr(to, name, value.data(), value.size(), 0) == 0;
}

// The names of a file's extended attributes, each ended by a NUL; nothing
// when they cannot be listed. A file system without them lists none.
std::optional<std::string> attribute_names(int fd) {
  const ssize_t size = flistxattr(fd, nullptr, 0);
  if (size < 0) return errno == ENOTSUP ? std::optional<std::string>("") : std::nullopt;
  std::string names(static_cast<std::size_t>(size), '\0');
  if (flistxattr(fd, names.data(), names.size()) != size) return std::nullopt;
  return names;
}

template <typename Visit>
void for_each_name(const std::string& names, Visit visit) {
  for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    visit(names.c_str() + at);
  }
}

// `to` given exactly the extended attributes of `from`; the POSIX ACL,
// stored as the attribute system.posix_acl_access, goes with them, and one
// that `to` took from its folder's default ACL is taken away again.
bool copy_extended_attributes(int from, int to) {
  const std::optional<std::string> names = attribute_names(from);
  const std::optional<std::string> inherited = attribute_names(to);
  if (!names || !inherited) return false;
  bool copied = true;
  for_each_name(*inherited, [&](const char* name) {
    if (fgetxattr(from, name, nullptr, 0) < 0 && fremovexattr(to, name) != 0) copied = false;
  });
  for_each_name(*names,
                [&](const char* name) { copied = copied && copy_attribute(from, to, name); });
  return copied;
}

// Whether the new file now has the owner, group, mode, ACL and extended
// attributes of the old one, which only then may be replaced by it.
bool give_everything(int old_file, const struct stat& old_status, int new_file) {
  if (old_status.st_nlink != 1) return false;  // a replacement would split the links
  if (fchown(new_file, old_status.st_uid, old_status.st_gid) != 0 ||
      fchmod(new_file, old_status.st_mode & 07777) != 0 ||
      !copy_extended_attributes(old_file, new_file)) {
    return false;
  }
  // Who may not set a group or a setgid bit sees it cleared without an error.
  struct stat given;
  return fstat(new_file, &given) == 0 && given.st_uid == old_status.st_uid &&
         given.st_gid == old_status.st_gid && given.st_mode == old_status.st_mode;
}

mode_t mode_of_a_new_file() {
  const mode_t mask = umask(0);  // the only way to read it; set back at once
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

struct FileSave::Target {
  Fd folder;
  std::string name;       // of the target in `folder`
  Fd file;                // where the bytes go
  std::string new_name;   // the new file beside the target; empty when in place
  bool in_place = false;  // writing over the target itself
  std::string old_bytes;  // in place: the target's content before the save
  std::size_t written = 0;
  bool finished = false;

  ~Target() {
    if (finished) return;
    if (!new_name.empty()) unlinkat(folder.get(), new_name.c_str(), 0);
    if (in_place) put_back_old_bytes();
  }

  // Only what was overwritten is written again: those offsets took bytes
  // before, so they take them again, on a full disk too.
  void put_back_old_bytes() const {
    const std::string_view overwritten =
        std::string_view(old_bytes).substr(0, std::min(written, old_bytes.size()));
    if (pwrite_all(file.get(), overwritten, 0) &&
        ftruncate(file.get(), static_cast<off_t>(old_bytes.size())) == 0) {
      fsync(file.get());
    }
  }
};

namespace {

// The save of an existing regular file, `target.file` open on it.
bool open_existing(FileSave::Target& target, const struct stat& status) {
  if ((status.st_mode & 0222) == 0) return false;  // read-only, even for root
  Fd fresh = make_new_file(target.folder.get(), target.new_name);
  if (fresh && give_everything(target.file.get(), status, fresh.get())) {
    target.file = std::move(fresh);
    return true;
  }
  if (fresh) unlinkat(target.folder.get(), target.new_name.c_str(), 0);
  target.new_name.clear();

  // In place, with the old bytes kept to put back.
  if (static_cast<std::size_t>(status.st_size) > kLargestFile ||
      !read_all(target.file.get(), kLargestFile, target.old_bytes) ||
      lseek(target.file.get(), 0, SEEK_SET) != 0) {
    return false;
  }
  target.in_place = true;
  return true;
}

std::unique_ptr<FileSave::Target> open_target(const std::string& path) {
  if (path.empty() || path.ends_with('/')) return nullptr;
  const std::optional<std::string> file = follow_links(path);
  if (!file) return nullptr;
  auto target = std::make_unique<FileSave::Target>();
  const std::string folder = folder_of(*file);
  target->folder = Fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
#ifdef O_PATH
  // A folder that may be searched but not listed still takes a new file.
  if (!target->folder && errno == EACCES) {
    target->folder = Fd(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  }
#endif
  if (!target->folder) return nullptr;
  target->name = name_of(*file);

  const int folder_fd = target->folder.get();
  target->file = open_at_once(folder_fd, target->name.c_str(), O_RDWR | O_NOFOLLOW);
  // A file that may be written but not read can still be replaced whole.
  if (!target->file && errno == EACCES) {
    target->file = open_at_once(folder_fd, target->name.c_str(), O_WRONLY | O_NOFOLLOW);
  }
  if (!target->file) {
    if (errno != ENOENT) return nullptr;
    Fd fresh = make_new_file(target->folder.get(), target->new_name);
    if (!fresh || fchmod(fresh.get(), mode_of_a_new_file()) != 0) return nullptr;
    target->file = std::move(fresh);
    return target;
  }
  struct stat status;
  if (fstat(target->file.get(), &status) != 0) return nullptr;
  if (S_ISCHR(status.st_mode)) return target;  // a device such as /dev/null takes the bytes
  if (!S_ISREG(status.st_mode) || !open_existing(*target, status)) return nullptr;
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
  const int file = target.file.get();
  if (target.in_place && ftruncate(file, static_cast<off_t>(target.written)) != 0) return false;
  if (fsync(file) != 0 && errno != EINVAL) return false;  // a device may not sync
  if (!target.new_name.empty()) {
    if (renameat(target.folder.get(), target.new_name.c_str(), target.folder.get(),
                 target.name.c_str()) != 0) {
      return false;
    }
    target.new_name.clear();
    fsync(target.folder.get());  // the rename is done: it can only be made lasting
  }
  target.finished = true;
  return true;
}

std::optional<FileBytes> ReadFile(const std::string& path) {
  const Fd file = open_at_once(AT_FDCWD, path.c_str(), O_RDONLY);
  struct stat status;
  if (!file || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<std::size_t>(status.st_size) > kLargestFile) {
    return std::nullopt;
  }
  FileBytes content;
  content.bytes.reserve(static_cast<std::size_t>(status.st_size) + 1);
  content.whole = read_all(file.get(), kLargestFile, content.bytes);
  if (content.bytes.size() > kLargestFile) return std::nullopt;  // it grew while read
  return content;
}

}  // namespace action_list_storage
