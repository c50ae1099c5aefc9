// The file calls of the storage on a POSIX file system. Every open is
// non-blocking (a pipe would wait for a partner) and every retry is bounded.
// The kernel follows the links of a path, so that its own protections for
// shared folders apply as the system is set; where the save must follow a
// link itself (to find the folder that the new file goes into), it keeps the
// rule of those protections whatever their setting, for every link on the way.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "clickloom/action_list_storage.hpp"
#include "clickloom/action_list_storage_system.hpp"

namespace action_list_storage {
namespace {

// As many links as the kernel itself follows in one path.
constexpr int kMostLinksFollowed = 40;
constexpr int kNewNameAttempts = 100;
constexpr std::size_t kReadBlock = std::size_t{1} << 16;
constexpr std::chrono::milliseconds kLockPoll{10};
constexpr std::size_t kSendToDiskEvery = std::size_t{1} << 20;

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
bool write_all(int fd, std::string_view bytes, off_t offset, std::size_t& written) {
  while (!bytes.empty()) {
    const ssize_t wrote = offset < 0 ? write(fd, bytes.data(), bytes.size())
                                     : pwrite(fd, bytes.data(), bytes.size(), offset);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
    written += static_cast<std::size_t>(wrote);
    if (offset >= 0) offset += wrote;
  }
  return true;
}

// Reads from where the file stands (the start of a file just opened).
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

// A device may not sync, and needs not.
bool flush(int fd) { return fsync(fd) == 0 || errno == EINVAL || errno == EROFS; }

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The rule of fs.protected_symlinks: in a sticky folder that others may
// write, only a link of the follower's own or of the folder's owner is
// followed, as another user may have planted it.
bool may_follow(const std::string& link, const struct stat& link_status) {
  struct stat folder;
  if (stat(folder_of(link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link_status.st_uid == geteuid() || link_status.st_uid == folder.st_uid;
}

// The parts of `path` from the last to the first, to be taken from the back.
std::vector<std::string> parts_last_first(const std::string& path) {
  std::vector<std::string> parts;
  for (std::size_t end = path.size(); end > 0;) {
    const std::size_t slash = path.rfind('/', end - 1);
    const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    if (end > begin) parts.push_back(path.substr(begin, end - begin));
    if (slash == std::string::npos) break;
    end = slash;
  }
  return parts;
}

// Where the file that `path` names lies once every link on the way is
// followed, each only where the rule above lets it: a link planted in a shared
// folder leads elsewhere from the middle of a path as from its end. A dangling
// last link names the file it points to. Nothing for a loop of links, a link
// that may not be followed, a missing folder or one that cannot be searched.
std::optional<std::string> follow_links(const std::string& path) {
  std::string reached = path.starts_with('/') ? "" : ".";  // a path free of links
  std::vector<std::string> rest = parts_last_first(path);
  for (int followed = 0; !rest.empty();) {
    const std::string part = std::move(rest.back());
    rest.pop_back();
    if (part == ".") continue;
    if (part == "..") {  // `reached` has no links: its parent is its text less its last part
      if (reached == "." || reached.ends_with("/..")) {
        reached += "/..";
      } else if (!reached.empty()) {
        reached.resize(reached.rfind('/'));
      }
      continue;
    }
    const std::string next = reached + "/" + part;
    struct stat status;
    if (lstat(next.c_str(), &status) != 0) {
      return errno == ENOENT && rest.empty() ? std::optional(next) : std::nullopt;
    }
    if (!S_ISLNK(status.st_mode)) {
      if (!rest.empty() && !S_ISDIR(status.st_mode)) return std::nullopt;
      reached = next;
      continue;
    }
    if (++followed > kMostLinksFollowed || !may_follow(next, status)) return std::nullopt;
    std::string link(static_cast<std::size_t>(status.st_size) + 1, '\0');
    const ssize_t length = readlink(next.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<std::size_t>(length) >= link.size()) return std::nullopt;
    link.resize(static_cast<std::size_t>(length));
    for (std::string& link_part : parts_last_first(link)) rest.push_back(std::move(link_part));
    if (link.starts_with('/')) reached.clear();
  }
  return reached.empty() ? "/" : reached;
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

// A write past the process's file size limit raises SIGXFSZ, which would end
// the program before the old bytes are put back. Held while a save runs, the
// signal only makes the write fail, and is taken away afterwards.
class FileSizeSignalHeld {
 public:
  FileSizeSignalHeld() {
    sigemptyset(&signal_);
    sigaddset(&signal_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &signal_, &before_);
    sigset_t pending;
    was_pending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
  }
  ~FileSizeSignalHeld() {
    if (!was_pending_) {
      const timespec now{0, 0};
      while (sigtimedwait(&signal_, nullptr, &now) == SIGXFSZ) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
  FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

 private:
  sigset_t signal_;
  sigset_t before_;
  bool was_pending_ = false;
};

class FileReadSource final : public ReadSource {
 public:
  FileReadSource(Fd file, std::size_t size) : file_(std::move(file)), size_(size) {}
  std::size_t size() const override { return size_; }
  bool read(std::size_t limit, std::string& bytes) override {
    return read_all(file_.get(), limit, bytes);
  }

 private:
  Fd file_;
  std::size_t size_;
};

class FileSaveTarget final : public SaveTarget {
 public:
  explicit FileSaveTarget(const std::string& path) { facts_.kind = open(path); }

  Facts facts() const override { return facts_; }

  bool MakeNewFile(bool private_to_owner) override {
    static std::mt19937_64 random(static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ getpid()));
    constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The kernel applies the umask or the folder's default ACL to a new list.
    const mode_t mode = private_to_owner ? 0600 : 0666;
    for (int attempt = 0; attempt < kNewNameAttempts; ++attempt) {
      std::string name = ".clickloom-";
      for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
      new_file_ =
          open_at_once(folder_.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
      if (new_file_) new_name_ = std::move(name);
      if (new_file_ || errno != EEXIST) return static_cast<bool>(new_file_);
    }
    return false;
  }

  bool GiveNewFileAllOfTarget() override {
    const int to = new_file_.get();
    if (fchown(to, status_.st_uid, status_.st_gid) != 0 ||
        fchmod(to, status_.st_mode & 07777) != 0 || !copy_extended_attributes(file_.get(), to)) {
      return false;
    }
    // Who may not set a group or a setgid bit sees it cleared without an error.
    struct stat given;
    return fstat(to, &given) == 0 && given.st_uid == status_.st_uid &&
           given.st_gid == status_.st_gid && given.st_mode == status_.st_mode;
  }

  // The disk starts on each MiB as soon as it is written, so that the
  // flush at the end waits for the last of them only, not for all.
  bool AppendToNewFile(std::string_view bytes) override {
    std::size_t written = 0;
    if (!write_all(new_file_.get(), bytes, -1, written)) return false;
    appended_ += written;
    if (appended_ - sent_to_disk_ >= kSendToDiskEvery) {
      sync_file_range(new_file_.get(), static_cast<off_t>(sent_to_disk_),
                      static_cast<off_t>(appended_ - sent_to_disk_), SYNC_FILE_RANGE_WRITE);
      sent_to_disk_ = appended_;
    }
    return true;
  }

  bool FlushNewFile() override { return fsync(new_file_.get()) == 0; }

  bool MoveNewFileIn() override {
    if (renameat(folder_.get(), new_name_.c_str(), folder_.get(), name_.c_str()) != 0) {
      return false;
    }
    new_name_.clear();
    fsync(folder_.get());  // the rename is done: this only makes it lasting
    return true;
  }

  void RemoveNewFile() override {
    if (!new_name_.empty()) unlinkat(folder_.get(), new_name_.c_str(), 0);
    new_name_.clear();
    new_file_ = Fd();
  }

  // An open file description lock, which another save's open of the same
  // file does not share, in this process or another.
  bool LockTarget() override {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    while (fcntl(file_.get(), F_OFD_SETLK, &whole) != 0) {
      if ((errno != EAGAIN && errno != EACCES) || std::chrono::steady_clock::now() >= until) {
        return false;
      }
      std::this_thread::sleep_for(kLockPoll);
    }
    return true;
  }

  bool ReadTarget(std::size_t limit, std::string& bytes) override {
    return read_all(file_.get(), limit, bytes);
  }

  bool WriteTarget(std::size_t offset, std::string_view bytes, std::size_t& written) override {
    return write_all(file_.get(), bytes,
                     facts_.kind == Kind::kDevice ? -1 : static_cast<off_t>(offset), written);
  }

  bool CutTarget(std::size_t size) override {
    return ftruncate(file_.get(), static_cast<off_t>(size)) == 0;
  }

  bool FlushTarget() override { return flush(file_.get()); }

 private:
  Kind open(const std::string& path) {
    if (path.empty() || path.ends_with('/')) return Kind::kRefused;
    const std::optional<std::string> file = follow_links(path);
    if (!file) return Kind::kRefused;
    const std::string folder = folder_of(*file);
    folder_ = Fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that may be searched but not listed still takes a new file.
    if (!folder_ && errno == EACCES) {
      folder_ = Fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    if (!folder_) return Kind::kRefused;
    name_ = name_of(*file);
    struct stat found;
    if (fstatat(folder_.get(), name_.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
      return errno == ENOENT ? Kind::kMissing : Kind::kRefused;
    }
    // The kernel follows the path's links again, with its own protections,
    // and must arrive at the file found.
    const Fd reached(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (!reached || fstat(reached.get(), &status_) != 0 || status_.st_dev != found.st_dev ||
        status_.st_ino != found.st_ino) {
      return Kind::kRefused;
    }
    if (S_ISCHR(status_.st_mode)) {
      file_ = open_at_once(folder_.get(), name_.c_str(), O_WRONLY | O_NOFOLLOW);
      return file_ ? Kind::kDevice : Kind::kRefused;
    }
    if (!S_ISREG(status_.st_mode)) return Kind::kRefused;
    // O_CREAT as a shell's `>` would: fs.protected_regular then applies to
    // another user's file in a shared folder. A file that may be written but
    // not read can still be replaced whole.
    file_ = open_at_once(folder_.get(), name_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
    if (!file_ && errno == EACCES) {
      file_ = open_at_once(folder_.get(), name_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW, 0666);
    }
    if (!file_ || fstat(file_.get(), &status_) != 0 || status_.st_ino != found.st_ino) {
      return Kind::kRefused;
    }
    facts_.writable = (status_.st_mode & 0222) != 0;
    facts_.one_link = status_.st_nlink == 1;
    return Kind::kFile;
  }

  FileSizeSignalHeld signal_held_;
  Facts facts_;
  Fd folder_;
  std::string name_;  // of the target in `folder_`
  Fd file_;           // the target, once opened
  struct stat status_ {};
  Fd new_file_;
  std::size_t appended_ = 0;      // bytes in the new file
  std::size_t sent_to_disk_ = 0;  // of which the disk was asked to write
  std::string new_name_;          // of the new file in `folder_`, while it is there
};

}  // namespace

std::unique_ptr<ReadSource> OpenToRead(const std::string& path) {
  Fd file = open_at_once(AT_FDCWD, path.c_str(), O_RDONLY);
  struct stat status;
  if (!file || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  return std::make_unique<FileReadSource>(std::move(file),
                                          static_cast<std::size_t>(status.st_size));
}

std::unique_ptr<SaveTarget> OpenSaveTarget(const std::string& path) {
  return std::make_unique<FileSaveTarget>(path);
}

}  // namespace action_list_storage
