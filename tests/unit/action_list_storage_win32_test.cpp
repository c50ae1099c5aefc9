// The Windows storage of action list files, through its own interface, on
// the Windows build under Wine: replacing, the read-only attribute, paths
// beyond MAX_PATH, hard links, the lock of a save in place, and what reading
// refuses.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "clickloom/action_list_storage.hpp"
#include "clickloom/core/action_list_file.hpp"

namespace {

using action_list_storage::ReadFile;
using Names = std::vector<std::wstring>;

bool save(const std::string& path, std::string_view bytes) {
  return action_list_storage::SaveFile(path, bytes);
}

// Each char is widened by itself, which is right for ASCII only; a UTF-8 sequence would come out
// as several wrong characters.
std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

void write_file(const std::string& path, std::string_view bytes) {
  const HANDLE file = CreateFileW((L"\\\\?\\" + wide(path)).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD wrote = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
  CloseHandle(file);
}

// The marker text equals no content the tests expect, so a refused or partial read fails the
// comparison instead of passing as an empty file.
std::string bytes_of(const std::string& path) {
  const auto read = ReadFile(path);
  return read && read->whole ? read->bytes : "<not read>";
}

class ActionListStorageWin32 : public ::testing::Test {
 protected:
  // Process id and tick count keep the folders of different runs apart. GetTempPathW ends its
  // result with a backslash, so the name is added directly. The narrowing at the end keeps the
  // path intact only when it is ASCII.
  ActionListStorageWin32() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring name = L"clickloom-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64());
    const std::wstring made = std::wstring(temp) + name;
    CreateDirectoryW(made.c_str(), nullptr);
    folder = std::string(made.begin(), made.end());
  }
  // The prefix is needed here because one test builds a tree deeper than MAX_PATH.
  ~ActionListStorageWin32() override { remove_tree(L"\\\\?\\" + wide(folder)); }

  // Works from the inside out, since RemoveDirectoryW takes only an empty folder.
  static void remove_tree(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        // Every folder lists itself and its parent; following them would recurse without end or
        // climb out of the test's folder.
        if (name == L"." || name == L"..") continue;
        const std::wstring inner = path + L"\\" + name;
        // DeleteFileW refuses a read-only file, and one test leaves such a file behind.
        SetFileAttributesW(inner.c_str(), FILE_ATTRIBUTE_NORMAL);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
          remove_tree(inner);
        } else {
          DeleteFileW(inner.c_str());
        }
      } while (FindNextFileW(search, &found));
      // The search handle has to go first: while it is open, the folder cannot be fully removed.
      FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
  }

  // The names come in the file system's order, unsorted, so tests that leave two files compare the
  // count only.
  Names entries(const std::string& in) const {
    Names names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((L"\\\\?\\" + wide(in) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      if (std::wstring(found.cFileName) != L"." && std::wstring(found.cFileName) != L"..") {
        names.push_back(found.cFileName);
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }

  std::string folder;
};

TEST_F(ActionListStorageWin32, ReplacesAFileWholeAndLeavesNothingBeside) {
  const std::string path = folder + "\\list.cla";
  write_file(path, "old content that is longer");
  ASSERT_TRUE(save(path, "new"));
  EXPECT_EQ(bytes_of(path), "new");
  ASSERT_TRUE(save(folder + "\\made.cla", "made"));
  EXPECT_EQ(bytes_of(folder + "\\made.cla"), "made");
  EXPECT_EQ(entries(folder).size(), 2u);
}

TEST_F(ActionListStorageWin32, AReadOnlyFileFailsAndIsKept) {
  const std::string path = folder + "\\kept.cla";
  write_file(path, "keep me");
  ASSERT_TRUE(SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
  // Bytes, attribute and folder are all checked afterwards, because putting a new file in place of
  // the old could keep the name and still lose the attribute.
  EXPECT_FALSE(save(path, "new"));
  EXPECT_EQ(bytes_of(path), "keep me");
  EXPECT_NE(GetFileAttributesW(wide(path).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(entries(folder), Names{L"kept.cla"});
}

TEST_F(ActionListStorageWin32, FailuresLeaveNoFile) {
  for (const std::string& path :
       {folder + "\\missing\\x.cla", folder, folder + "\\", std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(save(path, "new"));
  }
  EXPECT_TRUE(entries(folder).empty());
}

// The dialog hands over a plain path; beyond MAX_PATH it is saved and read
// all the same, a list's file written in pieces as it is made too.
TEST_F(ActionListStorageWin32, PathsBeyondMaxPathAreSavedAndRead) {
  std::string deep = folder;
  // Each round adds 41 characters, a backslash and a name of 40, so the path ends between 300 and
  // 340. CreateDirectoryW makes only the last folder of a path, hence one call per level.
  while (deep.size() < 300) {
    deep += "\\" + std::string(40, 'd');
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + wide(deep)).c_str(), nullptr));
  }
  const std::string path = deep + "\\list.cla";
  ASSERT_GT(path.size(), static_cast<std::size_t>(MAX_PATH));
  ASSERT_TRUE(save(path, "first"));
  ASSERT_TRUE(save(path, "second"));
  EXPECT_EQ(bytes_of(path), "second");
  EXPECT_EQ(entries(deep), Names{L"list.cla"});

  // With quotes and line ends, each text takes 30 bytes and each code 20; the separator line takes
  // 5. Together that is 500,005 bytes, and the assertion below makes sure this is more than one
  // piece.
  const std::vector<std::string> texts(10000, "< Left Click > at (120,45)");
  const std::vector<std::string> codes(10000, "10-0120-0045-000");
  action_list_file::Formatter file(texts, codes);
  ASSERT_GT(file.size(), action_list_file::Formatter::kPieceSize);
  // The total size is given ahead and the bytes are fetched through the callback. The lambda holds
  // the formatter by reference, so it must outlive the call.
  ASSERT_TRUE(action_list_storage::SaveFile(path, {file.size(), [&file] { return file.Next(); }}));
  EXPECT_EQ(bytes_of(path), action_list_file::Format(texts, codes));
  EXPECT_EQ(entries(deep), Names{L"list.cla"});
}

TEST_F(ActionListStorageWin32, AHardLinkedFileStaysOneFile) {
  const std::string path = folder + "\\list.cla";
  write_file(path, std::string(500, 'o'));
  // Both names now stand for one file. Renaming a new file over list.cla would leave the old bytes
  // under other.cla, so the save has to write in place and cut the 500 bytes to 3.
  ASSERT_TRUE(CreateHardLinkW(wide(folder + "\\other.cla").c_str(), wide(path).c_str(), nullptr));
  ASSERT_TRUE(save(path, "new"));
  EXPECT_EQ(bytes_of(folder + "\\other.cla"), "new");
  EXPECT_EQ(entries(folder).size(), 2u);
}

// A save in place waits for another's lock on the file: it goes on once the
// lock is released, and gives up, the file as it was, when it never is.
TEST_F(ActionListStorageWin32, ASaveInPlaceWaitsForAnotherSavesLock) {
  const std::string path = folder + "\\list.cla";
  write_file(path, "old");
  // The second name is what makes the save write in place, the case in which the lock matters.
  ASSERT_TRUE(CreateHardLinkW(wide(folder + "\\other.cla").c_str(), wide(path).c_str(), nullptr));
  // Reading and writing are shared, so the save can open the file and it is the lock, not the open
  // handle, that holds it up.
  const HANDLE other_save =
      CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other_save, INVALID_HANDLE_VALUE);
  // The zeroed structure starts the range at offset 0, and the two MAXDWORD values make its length
  // cover the whole file. The lock belongs to this handle, so it also stops a save from the same
  // thread.
  OVERLAPPED whole{};
  ASSERT_TRUE(LockFileEx(other_save, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole));
  EXPECT_FALSE(save(path, "never"));
  EXPECT_EQ(bytes_of(path), "old");

  // Unlocks while the main thread is inside save, so the save has to keep trying for longer than
  // 300 ms. The thread uses the handle and the range by reference; it is joined before the handle
  // is closed.
  std::thread release([&] {
    Sleep(300);
    UnlockFileEx(other_save, 0, MAXDWORD, MAXDWORD, &whole);
  });
  EXPECT_TRUE(save(path, "new"));
  release.join();
  CloseHandle(other_save);
  EXPECT_EQ(bytes_of(folder + "\\other.cla"), "new");
}

TEST_F(ActionListStorageWin32, ReadingRefusesWhatIsNoListFile) {
  const std::string huge = folder + "\\huge.cla";
  write_file(huge, "");
  const HANDLE file = CreateFileW(wide(huge).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  // Moving the pointer beyond the end and setting the end there gives the file its size without
  // writing the data, one byte over the limit.
  LARGE_INTEGER size;
  size.QuadPart = static_cast<LONGLONG>(action_list_storage::kLargestFile) + 1;
  SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
  SetEndOfFile(file);
  CloseHandle(file);
  for (const std::string& path : {huge, folder + "\\missing.cla", folder}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(ReadFile(path));
  }
}

}  // namespace
