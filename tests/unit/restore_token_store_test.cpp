/*
 * Saves, loads and forgets a token in temporary folders, and checks the bytes, type and mode of
 * what lies on disk. Load answers with an empty string both for a missing file and for one it will
 * not use, so the tests tell these apart by what they put at the path. Save makes the folders it
 * needs, replaces what it finds and returns false for text that is not a single word. Some tests
 * change the umask or the environment, which belong to the whole process, so they must not run
 * beside others in threads.
 */
#include "platform/gtk/portal/restore_token_store.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/temp_folder.hpp"

namespace {

using gtk_backend::RestoreTokenStore;

constexpr const char* kToken = "4f0c2a1e-9b7d-4c51-8e3a-2d6f1b0c9a77";

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the caller goes on.
void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// lstat reports on a link itself, not its target. The file type stays in the result: callers mask
// with 07777 for permissions or ask S_ISREG.
mode_t mode_of(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode;
}

TEST(RestoreTokenStore, KeepsTheTokenOwnerOnlyInAFolderItMakes) {
  tests::TempFolder folder;
  // The folders "state" and "clickloom" do not exist yet; Load leaves it at an empty answer, and
  // Save makes them.
  const RestoreTokenStore store(folder.path() + "/state/clickloom/remote-desktop-token");
  EXPECT_EQ(store.Load(), "");
  umask(0);  // the file's mode is the store's own, not the umask's
  ASSERT_TRUE(store.Save(kToken));
  umask(022);
  EXPECT_EQ(store.Load(), kToken);
  EXPECT_EQ(mode_of(store.path()) & 07777, 0600u);
  EXPECT_EQ(mode_of(folder.path() + "/state/clickloom") & 07777, 0700u);
  // The file holds the token and one line end, which Load takes off again.
  EXPECT_EQ(tests::read_bytes(store.path()), std::string(kToken) + "\n");

  // Every Start's token replaces the last, whole; nothing is left beside it.
  ASSERT_TRUE(store.Save("second-token"));
  EXPECT_EQ(store.Load(), "second-token");
  const auto entries = std::filesystem::directory_iterator(folder.path() + "/state/clickloom");
  // A temporary file left by the save would make this 2.
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);

  store.Forget();
  EXPECT_EQ(store.Load(), "");
  // The file is one line with one word, so such a token could not be read back and is refused
  // before it is stored.
  EXPECT_FALSE(store.Save("a token\nwith a second line"));
}

// A file the store did not write, or that someone else could have: not
// used, and replaced by the next token, whatever it was.
TEST(RestoreTokenStore, DistrustsAndReplacesWhatItCannotHaveWritten) {
  // make puts something at the token's path before the store sees it; folder is there for cases
  // that need a second file.
  struct Case {
    const char* what;
    std::function<void(const std::string& path, const std::string& folder)> make;
    bool needs_root;
  };
  const std::string good = std::string(kToken) + "\n";
  const Case cases[] = {
      {"a link to a good token",
       [&](const std::string& path, const std::string& folder) {
         // The target would be accepted by itself, with good content, mode 0600 and the right
         // owner, so the link alone must cause the refusal.
         const std::string target = folder + "/elsewhere";
         write_file(target, good);
         chmod(target.c_str(), 0600);
         ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
       },
       false},
      {"a folder", [](const std::string& path, const std::string&) { mkdir(path.c_str(), 0700); },
       false},
      {"a named pipe",
       [](const std::string& path, const std::string&) { mkfifo(path.c_str(), 0600); }, false},
      {"writable by the group",
       [&](const std::string& path, const std::string&) {
         // The content is good, so only the mode can be the reason. chmod sets it exactly,
         // whatever the umask took away when the file was made.
         write_file(path, good);
         chmod(path.c_str(), 0620);
       },
       false},
      {"writable by everyone",
       [&](const std::string& path, const std::string&) {
         write_file(path, good);
         chmod(path.c_str(), 0606);
       },
       false},
      {"another user's",
       [&](const std::string& path, const std::string&) {
         write_file(path, good);
         chmod(path.c_str(), 0600);
         // Content and mode are right; only the owner differs from the user running the test.
         ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
       },
       true},
      {"empty", [](const std::string& path, const std::string&) { write_file(path, ""); }, false},
      {"two tokens",
       [](const std::string& path, const std::string&) { write_file(path, "one\ntwo\n"); }, false},
      {"a word with spaces",
       [](const std::string& path, const std::string&) { write_file(path, "not a token\n"); },
       false},
      {"longer than any token",
       [](const std::string& path, const std::string&) { write_file(path, std::string(300, 'a')); },
       false},
      {"binary",
       [](const std::string& path, const std::string&) {
         // The length is given because the text contains a zero byte, at which a plain C string
         // would end. The literal is split because the E would otherwise be read as a further hex
         // digit of \x7f.
         write_file(path, std::string("\x7f"
                                      "ELF\0\1",
                                      6));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_root && geteuid() != 0) continue;  // only root gives a file away
    tests::TempFolder folder;
    const std::string path = folder.path() + "/remote-desktop-token";
    c.make(path, folder.path());
    const RestoreTokenStore store(path);
    EXPECT_EQ(store.Load(), "");
    // A rename cannot put a file over a folder, so that case needs the folder cleared away first.
    // The mode checks below use lstat, so a link still in place would fail as no regular file.
    ASSERT_TRUE(store.Save("fresh-token"));
    EXPECT_EQ(store.Load(), "fresh-token");
    EXPECT_TRUE(S_ISREG(mode_of(path)));
    EXPECT_EQ(mode_of(path) & 07777, 0600u);
  }
}

TEST(RestoreTokenStore, ReplacesALinkWithoutWritingThroughIt) {
  tests::TempFolder folder;
  const std::string target = folder.path() + "/someone-elses";
  write_file(target, "kept\n");
  const std::string path = folder.path() + "/remote-desktop-token";
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
  ASSERT_TRUE(RestoreTokenStore(path).Save(kToken));
  // Opening the path for writing would follow the link and overwrite this file; its old content
  // shows that the link itself was replaced.
  EXPECT_EQ(tests::read_bytes(target), "kept\n");
}

TEST(RestoreTokenStore, FindsItsFileUnderTheStateHome) {
  const char* saved_state = std::getenv("XDG_STATE_HOME");
  // Copied at once, since setenv may invalidate the pointer from getenv. Afterwards the pointer
  // serves only to tell an unset variable from an empty one, so that each is put back as it was.
  const std::string saved = saved_state != nullptr ? saved_state : "";
  setenv("XDG_STATE_HOME", "/state/home", 1);
  EXPECT_EQ(gtk_backend::restore_token_path(), "/state/home/clickloom/remote-desktop-token");
  // With this value passed over, the path falls back to .local/state under HOME, which is set to a
  // known folder to make the result predictable.
  setenv("XDG_STATE_HOME", "relative", 1);  // a relative one is ignored
  const std::string saved_home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(gtk_backend::restore_token_path(),
            "/home/someone/.local/state/clickloom/remote-desktop-token");
  setenv("HOME", saved_home.c_str(), 1);
  if (saved_state != nullptr) {
    setenv("XDG_STATE_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
}

}  // namespace
