/*
 * Settles once per run how clicks are sent and keeps the answer for later callers. The first
 * click_path call runs choose, which looks at the kind of X display first: XTest on a plain X
 * server, otherwise the compositor's virtual pointer, then the remote-desktop portal. On XWayland,
 * when neither opens, the result has a null path and the reason in why_not.
 */
#include "platform/gtk/click_path.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>

#include <string_view>

#include "platform/gtk/wayland_connection.hpp"

namespace gtk_backend {
namespace {

// shown.path is a bare pointer to the object that owned holds, so the two must live equally long.
struct ChosenPath {
  std::unique_ptr<PointerPath> owned;
  ClickPath shown;
};

ChosenPath choose() {
  ChosenPath chosen;
  WaylandConnection* connection = wayland_session();
  if (!on_xwayland()) {
    chosen.owned = OpenXTestPointer();
    chosen.shown.name = "XTest";
  } else if (connection == nullptr) {
    // XTest on XWayland reaches the X11 programs alone, and only those: a
    // click meant for a Wayland window would land elsewhere.
    chosen.shown.why_not =
        "This Wayland desktop cannot be reached (WAYLAND_DISPLAY names no compositor), so "
        "Clickloom cannot click on it.";
  } else if ((chosen.owned = OpenVirtualPointer(*connection))) {
    chosen.shown.name = "wlroots virtual pointer";
  } else {
    std::string portal_missing;
    chosen.owned = OpenRemoteDesktopPortal(portal_missing);
    if (chosen.owned) {
      chosen.shown.name = "remote-desktop portal";
    } else {
      chosen.shown.why_not = "The desktop \"" + connection->desktop +
                             "\" lets no program click: it offers no virtual pointer "
                             "(zwlr_virtual_pointer_manager_v1), and " +
                             portal_missing + ".";
    }
  }
  // Set after all branches, so it is null where nothing opened; returning chosen moves only the
  // owner, and the object stays where this points.
  chosen.shown.path = chosen.owned.get();
  return chosen;
}

// XWayland says what it is by an extension of that name from version 23
// on; before, only by the names of its outputs ("XWAYLAND0", ...).
bool xwayland_display(Display* display) {
  int opcode = 0, first_event = 0, first_error = 0;
  if (XQueryExtension(display, "XWAYLAND", &opcode, &first_event, &first_error)) return true;
  if (!XQueryExtension(display, "RANDR", &opcode, &first_event, &first_error)) return false;
  XRRScreenResources* screen = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  if (screen == nullptr) return false;
  bool named = false;
  // One match settles it: with XWAYLAND0 first, the loop ends after one query.
  for (int i = 0; i < screen->noutput && !named; ++i) {
    XRROutputInfo* output = XRRGetOutputInfo(display, screen, screen->outputs[i]);
    if (output == nullptr) continue;
    named = std::string_view(output->name, static_cast<std::size_t>(output->nameLen))
                .starts_with("XWAYLAND");
    XRRFreeOutputInfo(output);
  }
  XRRFreeScreenResources(screen);
  return named;
}

}  // namespace

bool on_xwayland() {
  // Asked once and kept, so GDK's default display must be open before the first call.
  static const bool xwayland =
      xwayland_display(gdk_x11_display_get_xdisplay(gdk_display_get_default()));
  return xwayland;
}

// Null off XWayland as well as without a connection, so choose tests on_xwayland first to tell the
// two apart.
WaylandConnection* wayland_session() { return on_xwayland() ? wayland_connection() : nullptr; }

const ClickPath& click_path() {
  static const ChosenPath chosen = choose();
  return chosen.shown;
}

}  // namespace gtk_backend
