// Save List and Load List: both lists to an action list file and back.
#include "clickloom/action_list_storage.hpp"
#include "clickloom/core/action_list_file.hpp"
#include "clickloom/frm_main.hpp"

namespace {

constexpr const char* kFileNotFound = "File Not Found.";

// A list box as the file writer reads it: entry by entry, straight from the control.
action_list_file::EntrySource entries_of(const forms::ListBox& list) {
  return [&list](int limit, const action_list_file::EntryVisitor& visit) {
    list.VisitItems(limit, visit);
  };
}

}  // namespace

void frmMain::cmdSave_Click() {
  CommonDialog1.Filter = std::string(action_list_file::kFilter);
  if (!CommonDialog1.ShowSave()) return;
  const std::string path = CommonDialog1.FileName;

  // The whole file is made first: the save is over, whole, before any message shows.
  std::string bytes;
  action_list_file::WriteLists(lstActions.ListCount(), entries_of(lstActions), entries_of(lstCode),
                               [&bytes](std::initializer_list<std::string_view> pieces) {
                                 for (std::string_view piece : pieces) bytes += piece;
                                 return bytes.size() <= action_list_storage::kLargestFile;
                               });
  const bool saved = action_list_storage::SaveFile(path, bytes);
  if (!saved) forms::MsgBox(kFileNotFound, 22, "Error");
}

void frmMain::cmdLoad_Click() {
  recording.End();
  CommonDialog1.Filter = std::string(action_list_file::kFilter);
  if (!CommonDialog1.ShowOpen()) return;
  LoadList(CommonDialog1.FileName);
}

bool frmMain::LoadList(const std::string& path) {
  lstActions.Clear();
  lstCode.Clear();
  const std::optional<action_list_storage::FileBytes> file = action_list_storage::ReadFile(path);
  using action_list_file::Read;
  const std::optional<action_list_file::Lists> lists =
      file ? action_list_file::Parse(file->bytes, file->whole ? Read::Whole : Read::CutShort)
           : std::nullopt;
  // A read error partway keeps the entries read before it, as any failure does.
  if (lists) {
    for (const std::string& text : lists->texts) lstActions.AddItem(text);
    for (const std::string& code : lists->codes) lstCode.AddItem(code);
  }
  if (!lists || !file->whole) {
    forms::MsgBox(kFileNotFound, 48, "Error");
    return false;
  }
  return true;
}
