// While a modal dialog is open, none of the program's other windows takes a
// click: this disables them for the dialog's lifetime.
#pragma once

#include <vector>

#include "platform/win32/windows_api.hpp"

namespace win32_backend {

class ModalScope {
 public:
  // owner: the dialog's owner, which the dialog disables itself; nullptr for
  // the program's active window.
  explicit ModalScope(HWND owner = nullptr);
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

  HWND owner() const { return owner_; }

 private:
  HWND owner_;
  std::vector<HWND> disabled_;
};

}  // namespace win32_backend
