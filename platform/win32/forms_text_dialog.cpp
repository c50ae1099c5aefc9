// Console text in a box, for a program started from its icon: laid out for
// the box's proportional font, in a task dialog of a set width, so that its
// lines break where the box is wide enough to read them and a short text
// (the version) still leaves its title whole. A message box sizes itself to
// its text alone.
#include "platform/common/backend.hpp"
#include "platform/common/box_text.hpp"
#include "platform/win32/forms_modal.hpp"
#include "platform/win32/win32_text.hpp"

namespace forms {

void backend::show_text_box(const std::string& text, int style, const std::string& title) {
  constexpr UINT kWidthInDialogUnits = 300;
  const std::wstring content = win32_backend::widen(BoxText(text));
  const std::wstring caption = win32_backend::widen(title);
  win32_backend::ModalScope modal;
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = modal.owner();
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
  config.dwCommonButtons = TDCBF_OK_BUTTON;
  config.pszWindowTitle = caption.c_str();
  config.pszMainIcon = style == kMsgBoxExclamation ? TD_WARNING_ICON : TD_INFORMATION_ICON;
  config.pszContent = content.c_str();
  config.cxWidth = kWidthInDialogUnits;
  if (FAILED(TaskDialogIndirect(&config, nullptr, nullptr, nullptr))) {
    // Without version 6 of the common controls: the plain box.
    MessageBoxW(modal.owner(), content.c_str(), caption.c_str(), static_cast<UINT>(style));
  }
}

}  // namespace forms
