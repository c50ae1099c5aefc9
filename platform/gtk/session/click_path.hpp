// The choice of how clicks reach the desktop, made at run time: XTest on an
// X11 session; on a Wayland session (the X display is XWayland) the
// compositor's virtual pointer where it offers one, else the remote-desktop
// portal, else none.
#pragma once

#include <memory>
#include <string>

#include "platform/gtk/session/pointer_path.hpp"

namespace gtk_backend {

struct WaylandConnection;

struct ClickPath {
  PointerPath* path = nullptr;  // none: no program may click on this desktop
  std::string name;             // how clicks are sent, as --check names it
  std::string why_not;          // with no path: the desktop and what it lacks
};

// Chosen on the first call, at the first click that needs it, and kept for
// the program's life (the portal asks the user's consent once).
const ClickPath& click_path();

// The compositor behind XWayland, when the X display is XWayland and the
// program could reach its compositor; nothing on an X11 session.
WaylandConnection* wayland_session();
// The X display is XWayland (a Wayland session), whether or not its
// compositor could be reached.
bool on_xwayland();
// Notes where XWayland holds the pointer as the program starts: a reading
// of the pointer counts once it differs from this one, in Posiscope's
// polls and in F8's single reading alike.
void note_starting_pointer();

std::unique_ptr<PointerPath> OpenXTestPointer();
std::unique_ptr<PointerPath> OpenVirtualPointer(WaylandConnection& connection);

}  // namespace gtk_backend
