#include "platform/gtk/session/click_path.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>

#include <string_view>

#include "platform/gtk/wayland/wayland_connection.hpp"

namespace gtk_backend {
namespace {

struct ChosenPath {
  std::unique_ptr<PointerPath> owned;
  ClickPath shown;
};

ChosenPath choose() {
  ChosenPath chosen;
  WaylandConnection* connection = wayland_session();
  std::string portal_missing;
  if (!on_xwayland()) {
    chosen.owned = OpenXTestPointer();
    chosen.shown.name = "XTest";
  } else if (connection != nullptr && (chosen.owned = OpenVirtualPointer(*connection))) {
    chosen.shown.name = "wlroots virtual pointer";
  } else if ((chosen.owned = OpenRemoteDesktopPortal(portal_missing))) {
    chosen.shown.name = "remote-desktop portal";
  } else {
    // Not XTest: on XWayland it would reach the X11 programs alone, and a
    // click meant for a Wayland window would land on whatever lies below it.
    const std::string lacks = connection != nullptr
                                  ? "it offers no virtual pointer (zwlr_virtual_pointer_manager_v1)"
                                  : "its compositor cannot be reached (WAYLAND_DISPLAY)";
    chosen.shown.why_not = "The desktop \"" +
                           (connection != nullptr ? connection->desktop : desktop_name(nullptr)) +
                           "\" lets no program click: " + lacks + ", and " + portal_missing + ".";
  }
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
  static const bool xwayland =
      xwayland_display(gdk_x11_display_get_xdisplay(gdk_display_get_default()));
  return xwayland;
}

WaylandConnection* wayland_session() { return on_xwayland() ? wayland_connection() : nullptr; }

const ClickPath& click_path() {
  static const ChosenPath chosen = choose();
  return chosen.shown;
}

}  // namespace gtk_backend
