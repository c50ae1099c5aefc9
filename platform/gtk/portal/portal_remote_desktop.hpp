// The desktop portal's RemoteDesktop interface (GNOME, KDE and other
// desktops with xdg-desktop-portal), as a click path.
#pragma once

#include <memory>
#include <string>

#include "platform/gtk/portal/portal_presence.hpp"
#include "platform/gtk/session/pointer_path.hpp"

namespace gtk_backend {

// Whether the session bus has a desktop portal that offers RemoteDesktop
// here. `why_not` says what is missing.
PortalPresence FindRemoteDesktopPortal();

// The portal's path. Its first Prepare asks the portal for a session, one
// request after another on the GLib main loop (GNOME shows its consent
// dialog at the last); the session is kept for the program's life.
std::unique_ptr<PointerPath> OpenRemoteDesktopPortal();

}  // namespace gtk_backend
