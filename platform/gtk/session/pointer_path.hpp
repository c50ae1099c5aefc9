// How clicks reach the desktop on Linux: one path per kind of session (XTest
// on X11; on Wayland the compositor's virtual pointer or the remote-desktop
// portal), chosen once when the first click needs one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace gtk_backend {

class PointerPath {
 public:
  virtual ~PointerPath() = default;
  // Puts the pointer on a point in screen coordinates (origin at the top
  // left of the primary output, as the program's coordinates count).
  virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
  // Presses (true) or releases (false) a button where the pointer is:
  // 1 the left button, 3 the right one.
  virtual void Button(int button, bool pressed) = 0;
};

// The remote-desktop portal's path (GNOME, KDE and other desktops with
// xdg-desktop-portal): asks the user's consent once, at the first call,
// and keeps the session for the program's life. Nothing when the portal is
// missing or the user refused; `why_not` then says what was missing.
std::unique_ptr<PointerPath> OpenRemoteDesktopPortal(std::string& why_not);

}  // namespace gtk_backend
