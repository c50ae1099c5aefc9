#include "platform/gtk/session/linux_session.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>

#include <cstdlib>
#include <string_view>

#include "platform/gtk/portal/portal_global_shortcuts.hpp"
#include "platform/gtk/portal/portal_remote_desktop.hpp"
#include "platform/gtk/portal/portal_screen_cast.hpp"
#include "platform/gtk/wayland/wayland_connection.hpp"
#include "platform/gtk/wayland/wayland_stop_key.hpp"

namespace gtk_backend {
namespace {

LinuxSession the_session;

// XWayland says what it is by an extension of that name from version 23
// on; before, only by the names of its outputs ("XWAYLAND0", ...). The X
// display alone decides: a test's Xvfb under a Wayland desktop's
// WAYLAND_DISPLAY is an X11 session, where XTest clicks.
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

std::string desktop_of(const LinuxSession& session) {
  return session.wayland != nullptr ? session.wayland->desktop : desktop_name(nullptr);
}

// The sentence the user reads when no program may click here.
std::string no_clicks_sentence(const LinuxSession& session, const std::string& portal_why) {
  return "The desktop \"" + desktop_of(session) + "\" lets no program click: " + session.lacks +
         ", and " + portal_why + ".";
}

// Plasma's session names its version in KDE_SESSION_VERSION.
bool plasma_5(const LinuxSession& session) {
  if (desktop_of(session).find("KDE") == std::string::npos) return false;
  const char* version = std::getenv("KDE_SESSION_VERSION");
  return version != nullptr && std::atoi(version) < 6;
}

// Plasma 5's portal starts a remote-desktop session without a dialog;
// Plasma 6's ("Remote control requested"), GNOME's and the others' ask.
bool desktop_asks_consent(const LinuxSession& session) { return !plasma_5(session); }

// Plasma 5's portal answers BindShortcuts with no shortcut bound and opens
// System Settings' shortcuts page at each call (measured on 5.27): there the
// layer shell takes the key instead.
bool portal_binds_shortcuts(const LinuxSession& session) {
  return !plasma_5(session) && FindGlobalShortcutsPortal();
}

desktop::InputPaths paths_of(const LinuxSession& session, const std::string& portal_why) {
  desktop::InputPaths paths;
  switch (session.kind) {
    case DesktopKind::X11:
      paths.clicks = "XTest";
      break;
    case DesktopKind::VirtualPointer:
      paths.clicks = "wlroots virtual pointer";
      break;
    case DesktopKind::RemoteDesktop:
      paths.clicks = session.remote_desktop.emulated_input ? "remote-desktop portal, through libei"
                                                           : "remote-desktop portal";
      paths.consent = desktop_asks_consent(session)
                          ? "the desktop asks for consent at the first playback"
                          : "the desktop asks for no consent";
      break;
    case DesktopKind::NoClicks:
      paths.no_clicks = no_clicks_sentence(session, portal_why);
      break;
  }
  if (session.kind == DesktopKind::X11) {
    paths.session = "X11";
    paths.stop = "Esc, taken from the whole X display";
    paths.pointer = "everywhere";
    return paths;
  }
  paths.session =
      "Wayland (" + (session.wayland != nullptr ? session.wayland->desktop : "unreachable") + ")";
  if (session.shortcuts_portal) {
    paths.stop = "Esc, bound through the desktop's global-shortcuts portal";
  } else if (wayland_stop_key_offered()) {
    paths.stop = "Esc, taken by a layer-shell surface";
  } else {
    paths.stop = "Esc from X11 windows only; elsewhere clickloom --stop";
  }
  paths.pointer =
      session.portal_desktop
          ? "over X11 windows; elsewhere from a screen cast of the desktop, once allowed"
          : "over X11 windows only; elsewhere it shows that it cannot";
  return paths;
}

}  // namespace

DesktopKind choose_desktop(const DesktopFacts& facts) {
  if (!facts.xwayland) return DesktopKind::X11;
  if (facts.virtual_pointer) return DesktopKind::VirtualPointer;
  if (facts.portal) return DesktopKind::RemoteDesktop;
  // Not XTest: on XWayland it would reach the X11 programs alone, and a
  // click meant for a Wayland window would land on whatever lies below it.
  return DesktopKind::NoClicks;
}

void open_session() {
  LinuxSession& session = the_session;
  DesktopFacts facts;
  facts.xwayland = xwayland_display(gdk_x11_display_get_xdisplay(gdk_display_get_default()));
  RemoteDesktopPresence& portal = session.remote_desktop;
  if (facts.xwayland) {
    session.wayland = connect_wayland();
    facts.virtual_pointer =
        session.wayland != nullptr && session.wayland->virtual_pointer_manager != nullptr;
    if (!facts.virtual_pointer) portal = FindRemoteDesktopPortal();
    facts.portal = portal.offered;
    session.lacks = session.wayland != nullptr
                        ? "it offers no virtual pointer (zwlr_virtual_pointer_manager_v1)"
                        : "its compositor cannot be reached (WAYLAND_DISPLAY)";
  }
  session.kind = choose_desktop(facts);
  session.portal_desktop = session.kind == DesktopKind::RemoteDesktop;
  // Asked on the portal's desktops alone: the wlroots ones take the key by
  // the layer shell, and their portals start only when asked.
  session.shortcuts_portal = session.portal_desktop && portal_binds_shortcuts(session);
  session.paths = paths_of(session, portal.why_not);
}

LinuxSession& session() { return the_session; }

PointerPath::Readiness prepare_pointer() {
  LinuxSession& session = the_session;
  if (session.pointer != nullptr && session.pointer->Prepare() == PointerPath::Readiness::Ended) {
    session.pointer.reset();  // taken back by the desktop: asked again below
  }
  if (session.pointer == nullptr) {
    switch (session.kind) {
      case DesktopKind::X11:
        session.pointer = OpenXTestPointer();
        break;
      case DesktopKind::VirtualPointer:
        session.pointer = OpenVirtualPointer(*session.wayland);
        break;
      case DesktopKind::RemoteDesktop:
        session.pointer = OpenRemoteDesktopPortal(session.remote_desktop);
        break;
      case DesktopKind::NoClicks:
        return PointerPath::Readiness::Failed;
    }
    session.pointer->on_break = [](const desktop::ClickPathBreak& why) {
      if (the_session.on_click_path_break) the_session.on_click_path_break(why);
    };
  }
  const PointerPath::Readiness readiness = session.pointer->Prepare();
  if (readiness == PointerPath::Readiness::Refused) {
    // This playback plays nothing and says why; the next one asks again.
    session.paths.no_clicks = session.pointer->why_not();
    session.pointer.reset();
    return PointerPath::Readiness::Failed;
  }
  if (readiness == PointerPath::Readiness::Failed && !session.paths.clicks.empty()) {
    // For the rest of the program's life, as a refusal is not asked again.
    session.kind = DesktopKind::NoClicks;
    session.paths = paths_of(session, session.pointer->why_not());
  }
  return readiness;
}

std::optional<std::pair<int, int>> screen_cast_pointer() {
  LinuxSession& session = the_session;
  if (!session.portal_desktop) return std::nullopt;
  if (session.screen_cast == nullptr) session.screen_cast = OpenScreenCastCursor();
  const std::optional<LayoutPoint> place = session.screen_cast->Position();
  if (!place) return std::nullopt;
  return std::pair{place->x, place->y};
}

bool on_xwayland() { return the_session.kind != DesktopKind::X11; }

WaylandConnection* wayland_session() { return the_session.wayland; }

}  // namespace gtk_backend
