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
struct RemoteDesktopPresence : PortalPresence {
  // Its clicks go through libei: the portal hands over an emulated-input
  // connection (RemoteDesktop version 2) and the system has libei.
  bool emulated_input = false;
};
RemoteDesktopPresence FindRemoteDesktopPortal();

// The portal's path. Its first Prepare asks the portal for a session, one
// request after another on the GLib main loop (GNOME shows its consent
// dialog at the last); the session is kept until the desktop ends it. With
// the presence's `emulated_input`, it asks for no screen cast and clicks
// through libei; from version 2 on, the consent is kept between runs by a
// restore token and the dialog is tied to the program's window.
std::unique_ptr<PointerPath> OpenRemoteDesktopPortal(const RemoteDesktopPresence& presence);

}  // namespace gtk_backend
