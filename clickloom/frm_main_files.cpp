// Save List and Load List: both lists to an action list file and back.
#include <vector>

#include "clickloom/core/action_list_file.hpp"
#include "clickloom/frm_main.hpp"

namespace {
constexpr const char* kFileNotFound = "File Not Found.";
}

void frmMain::cmdSave_Click() {
  CommonDialog1.Filter = std::string(action_list_file::kFilter);
  if (!CommonDialog1.ShowSave()) return;
  const std::string path = CommonDialog1.FileName;

  const int count = lstActions.ListCount();
  std::vector<std::string> texts;
  std::vector<std::string> codes;
  for (int i = 0; i < count; ++i) {
    texts.push_back(lstActions.List(i));
    codes.push_back(lstCode.List(i));
  }
  if (!action_list_file::WriteFileReplacing(path, action_list_file::Format(texts, codes))) {
    forms::MsgBox(kFileNotFound, 22, "Error");
  }
}

void frmMain::cmdLoad_Click() {
  CommonDialog1.Filter = std::string(action_list_file::kFilter);
  if (!CommonDialog1.ShowOpen()) return;
  const std::string path = CommonDialog1.FileName;

  lstActions.Clear();
  lstCode.Clear();
  const std::optional<std::string> bytes = action_list_file::ReadFile(path);
  const std::optional<action_list_file::Lists> lists =
      bytes ? action_list_file::Parse(*bytes) : std::nullopt;
  if (!lists) {
    forms::MsgBox(kFileNotFound, 48, "Error");
    return;
  }
  for (const std::string& text : lists->texts) lstActions.AddItem(text);
  for (const std::string& code : lists->codes) lstCode.AddItem(code);
}
