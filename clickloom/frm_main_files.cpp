// Save List and Load List: both lists to an action list file and back.
#include "clickloom/action_list_storage.hpp"
#include "clickloom/core/action_list_file.hpp"
#include "clickloom/frm_main.hpp"

namespace {
constexpr const char* kFileNotFound = "File Not Found.";
}  // namespace

// A list longer than Load List takes is refused like any failed save,
// before a byte is written.
void frmMain::cmdSave_Click() {
  CommonDialog1.Filter = std::string(action_list_file::kFilter);
  if (!CommonDialog1.ShowSave()) return;
  // The file is made as it is written, and the save is over, whole, before
  // any message shows: no handler runs in between to change the list.
  std::optional<action_list_file::Formatter> file = actions_.Formatted();
  if (!file || !action_list_storage::SaveFile(CommonDialog1.FileName,
                                              {file->size(), [&file] { return file->Next(); }})) {
    forms::MsgBox(kFileNotFound, forms::kMsgBoxStop, "Error");
  }
}

void frmMain::cmdLoad_Click() {
  recording.End();
  CommonDialog1.Filter = std::string(action_list_file::kFilter);
  if (!CommonDialog1.ShowOpen()) return;
  LoadList(CommonDialog1.FileName);
}

bool frmMain::LoadList(const std::string& path) {
  if (FillLists(path)) return true;
  forms::MsgBox(kFileNotFound, forms::kMsgBoxExclamation, "Error");
  return false;
}

bool frmMain::FillLists(const std::string& path) {
  ShowList({});
  const std::optional<action_list_storage::FileBytes> file = action_list_storage::ReadFile(path);
  using action_list_file::Read;
  std::optional<action_list_file::Lists> lists =
      file ? action_list_file::Parse(file->bytes, file->whole ? Read::Whole : Read::CutShort)
           : std::nullopt;
  // A read error partway keeps the entries read before it, as any failure
  // does; so do too many entries.
  const bool whole = lists && file->whole && !lists->too_many;
  if (lists) ShowList(ActionList(std::move(*lists)));
  return whole;
}
