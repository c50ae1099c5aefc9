// The Open and Save As dialogs of comdlg32.
#include <vector>

#include "platform/win32/forms_modal.hpp"
#include "platform/win32/win32_forms.hpp"
#include "platform/win32/win32_text.hpp"

namespace forms {
namespace {

// "label|pattern|..." as the dialogs take it: pairs of NUL-ended texts, and
// one more NUL at the end.
std::wstring native_filter(const std::string& filter) {
  std::wstring native;
  for (const FileFilter& pair : ParseFilter(filter)) {
    native += win32_backend::widen(pair.label) + L'\0';
    for (std::size_t i = 0; i < pair.patterns.size(); ++i) {
      native += (i ? L";" : L"") + win32_backend::widen(pair.patterns[i]);
    }
    native += L'\0';
  }
  return native + L'\0';
}

enum class FileDialog { Open, Save };

bool show_file_dialog(FileDialog kind, Form& owner, const std::string& filter,
                      std::string& file_name) {
  win32_backend::ModalScope modal(owner.impl().window);
  const std::wstring native = native_filter(filter);
  std::vector<wchar_t> path(32768, L'\0');
  const std::wstring initial = win32_backend::widen(file_name);
  if (initial.size() < path.size()) initial.copy(path.data(), initial.size());

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = modal.owner();
  dialog.lpstrFilter = native.size() > 1 ? native.c_str() : nullptr;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  // No default extension: a name typed without one is used as typed. Open
  // insists on nothing; a missing file is the caller's to report.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (kind == FileDialog::Save) dialog.Flags |= OFN_OVERWRITEPROMPT;
  const auto run = [&] {
    return kind == FileDialog::Save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  };
  BOOL picked = run();
  // The dialog does not come up at all for a name that no file may have
  // (one from the command line may hold '<' or '|'): it comes up without it.
  if (!picked && path[0] != L'\0' && CommDlgExtendedError() == FNERR_INVALIDFILENAME) {
    path[0] = L'\0';
    picked = run();
  }
  if (!picked) return false;
  file_name = win32_backend::narrow(path.data());
  return true;
}

}  // namespace

bool CommonDialog::ShowOpen() {
  return show_file_dialog(FileDialog::Open, *owner_, Filter, FileName);
}
bool CommonDialog::ShowSave() {
  return show_file_dialog(FileDialog::Save, *owner_, Filter, FileName);
}

}  // namespace forms
