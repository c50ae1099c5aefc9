// Load List of files that cannot be read or hold odd bytes. A file that gives
// no entry clears both lists and says "File Not Found." with style 48; any
// other content loads as its entries, and no file is ever changed by loading.
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "clickloom/action_list_storage.hpp"
#include "clickloom/core/action_list_file.hpp"
#include "tests/faults/fault_fixture.hpp"
#include "tests/faults/process_limits.hpp"
#include "tests/faults/read_failures.hpp"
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

// What is no regular file, or larger than any list, is refused at once and
// before a byte of it is read: no wait for a pipe's partner, no device read
// without end.
TEST_F(LoadFaultTest, PipesDevicesAndHugeFilesAreRefusedAtOnce) {
  const std::string pipe = folder.path() + "/pipe.cla";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string huge = folder.file("huge.cla", "\"a\"\r\n");
  fs::resize_file(huge, action_list_storage::kLargestFile + 1);
  for (const std::string& path :
       {pipe, huge, std::string("/dev/zero"), std::string("/dev/urandom")}) {
    SCOPED_TRACE(path);
    null_platform::reset();
    two_actions();
    load_fails(path);
  }
  EXPECT_EQ(folder.entries(), (Entries{"huge.cla", "pipe.cla"}));
}

// A read that fails partway: the entries of the lines read before it stay
// in the lists, as after any failure once entries were appended, and the
// message says that the file was not read whole.
TEST_F(LoadFaultTest, AReadErrorPartwayKeepsWhatCameBeforeAndSaysSo) {
  Entries texts;
  for (int i = 0; i < 20000; ++i)
    texts.push_back("< Left Click > at (" + std::to_string(i) + ",1)");
  const std::string bytes = action_list_file::Format(texts, texts);
  const std::string path = folder.file("large.cla", bytes);
  fail_reads_after(1);
  load(path);
  stop_failing_reads();
  expect_file_not_found(kLoadStyle);
  const Lists loaded = lists();
  ASSERT_FALSE(loaded.texts.empty());
  EXPECT_LT(loaded.texts.size(), texts.size());
  EXPECT_TRUE(std::equal(loaded.texts.begin(), loaded.texts.end(), texts.begin()));
  EXPECT_TRUE(loaded.codes.empty());
  EXPECT_EQ(read_bytes(path), bytes);
}

// A file cut short by another program after its size was taken: what is
// left is read, marked as not whole; the entries of its whole lines stay,
// and the message says it did not arrive whole.
TEST_F(LoadFaultTest, AFileThatShrinksWhileReadKeepsItsWholeLinesAndSaysSo) {
  static std::string path;
  path = folder.file("shrunk.cla", std::string(200000, 's'));
  before_next_read([] { fs::resize_file(path, 1000); });
  const auto read = action_list_storage::ReadFile(path);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->whole);
  EXPECT_EQ(read->bytes, std::string(1000, 's'));

  path =
      folder.file("shrinking.cla", "\"first\"\r\n\"second\"\r\n\"-\"\r\n\"10-0001-0001-000\"\r\n");
  before_next_read([] { fs::resize_file(path, std::string("\"first\"\r\n\"sec").size()); });
  load(path);
  expect_file_not_found(kLoadStyle);
  EXPECT_EQ(lists(), (Lists{{"first"}, {}}));
}

// A mark at the start tells the encoding: UTF-8's is passed over, UTF-16's
// (what Notepad's "Unicode" writes) makes the file read as UTF-16. Saving
// writes UTF-8 without a mark either way.
TEST_F(LoadFaultTest, MarkedFilesLoadAsTypedAndSaveAsUtf8) {
  const std::string text = "< Left Click > at (\xC3\xA4,45)";
  const std::string plain = "\"" + text + "\"\r\n\"-\"\r\n\"10-\xC3\xA4-0045-000\"\r\n";
  std::string utf16_le = "\xFF\xFE";
  std::string utf16_be = "\xFE\xFF";
  for (char c :
       std::string("\"< Left Click > at (\xE4,45)\"\r\n\"-\"\r\n\"10-\xE4-0045-000\"\r\n")) {
    utf16_le += {c, '\0'};
    utf16_be += {'\0', c};
  }
  for (const auto& [name, bytes] :
       {std::pair{"utf8.cla", "\xEF\xBB\xBF" + plain}, std::pair{"utf16le.cla", utf16_le},
        std::pair{"utf16be.cla", utf16_be}}) {
    SCOPED_TRACE(name);
    const std::string path = folder.file(name, bytes);
    load(path);
    EXPECT_TRUE(null_platform::message_boxes().empty());
    EXPECT_EQ(lists(), (Lists{{text}, {"10-\xC3\xA4-0045-000"}}));
    save_as(path);
    EXPECT_EQ(read_bytes(path), plain);
  }
}

}  // namespace
}  // namespace faults
