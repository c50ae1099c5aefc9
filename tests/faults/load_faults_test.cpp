// Load List of files that cannot be read or hold odd bytes. A file that gives
// no entry clears both lists and says "File Not Found." with style 48; any
// other content loads as its entries, and no file is ever changed by loading.
#include <filesystem>
#include <random>

#include "clickloom/core/action_list_file.hpp"
#include "tests/faults/fault_fixture.hpp"
#include "tests/faults/process_limits.hpp"
#include "tests/support/child_process.hpp"

namespace faults {
namespace {

namespace fs = std::filesystem;
using tests::in_child_process;
using tests::read_bytes;

class LoadFaultTest : public FaultTest {
 protected:
  LoadFaultTest() { two_actions(); }

  // Loads `path`, which gives no entry: both lists end empty.
  void load_fails(const std::string& path) {
    load(path);
    expect_file_not_found(kLoadStyle);
    EXPECT_EQ(lists(), Lists{});
  }
  // Loads `path`, which must load without a message, and saves the lists
  // again beside it: the same lists come back from that file, with one code
  // for each text as saving writes them.
  void load_and_save_again(const std::string& path) {
    load(path);
    EXPECT_TRUE(null_platform::message_boxes().empty());
    Lists loaded = lists();
    loaded.codes.resize(loaded.texts.size());
    const std::string again = path + ".again";
    save_as(again);
    load(again);
    EXPECT_TRUE(null_platform::message_boxes().empty());
    EXPECT_EQ(lists(), loaded);
  }
};

TEST_F(LoadFaultTest, MissingFileClearsTheListsAndMakesNoFile) {
  load_fails(folder.path() + "/missing.cla");
  EXPECT_TRUE(folder.entries().empty());
}

TEST_F(LoadFaultTest, EmptyFileClearsTheListsAndStaysEmpty) {
  const std::string empty = folder.file("empty.cla", "");
  load_fails(empty);
  EXPECT_EQ(fs::file_size(empty), 0u);
}

TEST_F(LoadFaultTest, FolderClearsTheListsAndStaysAsItWas) {
  fs::create_directory(folder.path() + "/lists.cla");
  const std::string inside = folder.file("lists.cla/inner.cla", "\"x\"\r\n");
  load_fails(folder.path() + "/lists.cla");
  EXPECT_EQ(read_bytes(inside), "\"x\"\r\n");
}

TEST_F(LoadFaultTest, FileItsUserMayNotReadClearsTheLists) {
  const std::string locked = folder.file("locked.cla", "\"a\"\r\n\"-\"\r\n\"1\"\r\n");
  fs::permissions(locked, fs::perms::none);
  fs::permissions(folder.path(), fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add);
  EXPECT_EQ(in_child_process([&] {
              become_unprivileged();
              load(locked);
              if (lists() != Lists{}) return std::string("the lists were not cleared");
              return file_not_found_failure(kLoadStyle);
            }),
            "");
  fs::permissions(locked, fs::perms::owner_read);
  EXPECT_EQ(read_bytes(locked), "\"a\"\r\n\"-\"\r\n\"1\"\r\n");
}

TEST_F(LoadFaultTest, TenMegabyteLineLoadsAsItsEntries) {
  constexpr std::size_t kTenMegabytes = 10 << 20;
  // One quoted entry with no line end, and a line of many unquoted entries
  // split at their commas.
  const std::string quoted = folder.file("quoted.cla", '"' + std::string(kTenMegabytes, 'x') + '"');
  load(quoted);
  ASSERT_EQ(lists().texts.size(), 1u);
  EXPECT_TRUE(lists().texts[0] == std::string(kTenMegabytes, 'x'));  // not printed: 10 MB
  EXPECT_TRUE(lists().codes.empty());
  load_and_save_again(quoted);

  const std::string piece = std::string(99, 'y') + ",";
  std::string line;
  while (line.size() < kTenMegabytes) line += piece;
  const std::string unquoted = folder.file("unquoted.cla", line);
  load(unquoted);
  EXPECT_EQ(lists().texts.size(), line.size() / piece.size());
  EXPECT_EQ(lists().texts.back(), std::string(99, 'y'));
  load_and_save_again(unquoted);
}

TEST_F(LoadFaultTest, NulBytesStayInTheirEntries) {
  const std::string bytes("\"\0a\0\"\r\n\"-\"\r\n\"10\0\"\r\n", 19);
  const std::string path = folder.file("nul.cla", bytes);
  load_and_save_again(path);
  EXPECT_EQ(lists(), (Lists{{std::string("\0a\0", 3)}, {std::string("10\0", 3)}}));
  EXPECT_EQ(read_bytes(path + ".again"), bytes);
}

// Whatever the bytes, they load as entries, save and load back the same, and
// play without harm.
TEST_F(LoadFaultTest, RandomBytesLoadSaveAndPlay) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::string bytes(1 << 16, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    bytes.insert(bytes.size() / 2, "\r\n\"-\"\r\n");  // random codes to play too
    load_and_save_again(folder.file("random" + std::to_string(seed) + ".cla", bytes));
    EXPECT_FALSE(lists().texts.empty());
    start_loop("2");
    EXPECT_TRUE(null_platform::message_boxes().empty());
  }
}

TEST_F(LoadFaultTest, HundredThousandEntriesLoadWhole) {
  Entries texts;
  Entries codes;
  for (int i = 0; i < 100000; ++i) {
    const std::string x = std::to_string(i % 10000);
    texts.push_back("< Left Click > at (" + x + ",7)");
    codes.push_back("10-" + std::string(4 - x.size(), '0') + x + "-0007-000");
  }
  const std::string bytes = action_list_file::Format(texts, codes);
  const std::string path = folder.file("large.cla", bytes);
  load_and_save_again(path);
  EXPECT_EQ(lists(), (Lists{texts, codes}));
  EXPECT_EQ(read_bytes(path + ".again"), bytes);
}

}  // namespace
}  // namespace faults
