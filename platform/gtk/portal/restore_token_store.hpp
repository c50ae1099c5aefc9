// The remote-desktop portal's restore token, kept between runs so that the
// desktop's consent, once remembered, is not asked again: one line in a file
// of the program's own, readable and writable by its owner alone.
#pragma once

#include <string>
#include <utility>

namespace gtk_backend {

// $XDG_STATE_HOME/clickloom/<name>, with ~/.local/state for an unset or
// relative $XDG_STATE_HOME; empty when there is no home either. Each portal
// session kind keeps its token under a name of its own.
inline constexpr const char* kRemoteDesktopTokenName = "remote-desktop-token";
inline constexpr const char* kScreenCastTokenName = "screen-cast-token";
std::string restore_token_path(const char* name = kRemoteDesktopTokenName);

class RestoreTokenStore {
 public:
  explicit RestoreTokenStore(std::string path) : path_(std::move(path)) {}

  // The kept token; empty when there is none, or when the file cannot be
  // trusted or read: not a regular file (a link, a folder), another user's,
  // writable by others, unreadable or malformed. Save replaces such a file.
  std::string Load() const;
  // Writes the token whole: a new file of mode 0600 beside the old one,
  // renamed into its place (its folder made, mode 0700, where missing).
  // False, and the old file left as it was, when that fails.
  bool Save(const std::string& token) const;
  // Removes the kept token, as a token the portal refused is of no use.
  void Forget() const;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace gtk_backend
