/*
 * Moves a window into or out of the topmost band with one SetWindowPos call.
 */
#include "posiscope/viewer_module.hpp"

#include "platform/desktop.hpp"

namespace ViewerModule {

void SetTopmost(forms::Form& window, std::int16_t topmost) {
  using namespace desktop;
  // Without these flags the zeros below would be taken as a new position and size.
  constexpr std::uint32_t kKeepPlace = SWP_NOSIZE | SWP_NOMOVE;
  if (topmost == -1) {
    SetWindowPos(window.hWnd(), HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
  } else if (topmost == 0) {
    SetWindowPos(window.hWnd(), HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
  }
}

}  // namespace ViewerModule
